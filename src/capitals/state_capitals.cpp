// The fifty U.S. states and their capitals. Row 0 is a placeholder, never drawn.
#include "capitals/tables.h"

namespace capitals {

// clang-format off
const CapitalRow StateCapitalsTable[kStateRowCount] = {
    //state              capital           entry code     row
    {"blankstate",       "blankCapital",   kNoEntry},   // 0
    {"Alaska",           "Juneau",         kPlayable},  // 1
    {"Hawaii",           "Honolulu",       kPlayable},  // 2
    {"Washington",       "Olympia",        kPlayable},  // 3
    {"Oregon",           "Salem",          kPlayable},  // 4
    {"California",       "Sacramento",     kPlayable},  // 5
    {"Idaho",            "Boise",          kPlayable},  // 6
    {"Nevada",           "Carson City",    kPlayable},  // 7
    {"Montana",          "Helena",         kPlayable},  // 8
    {"Wyoming",          "Cheyenne",       kPlayable},  // 9
    {"Utah",             "Salt Lake City", kPlayable},  // 10
    {"Arizona",          "Phoenix",        kPlayable},  // 11
    {"Colorado",         "Denver",         kPlayable},  // 12
    {"New Mexico",       "Santa Fe",       kPlayable},  // 13
    {"North Dakota",     "Bismarck",       kPlayable},  // 14
    {"South Dakota",     "Pierre",         kPlayable},  // 15
    {"Nebraska",         "Lincoln",        kPlayable},  // 16
    {"Kansas",           "Topeka",         kPlayable},  // 17
    {"Oklahoma",         "Oklahoma City",  kPlayable},  // 18
    {"Texas",            "Austin",         kPlayable},  // 19
    {"Minnesota",        "St. Paul",       kPlayable},  // 20
    {"Iowa",             "Des Moines",     kPlayable},  // 21
    {"Wisconsin",        "Madison",        kPlayable},  // 22
    {"Illinois",         "Springfield",    kPlayable},  // 23
    {"Missouri",         "Jefferson City", kPlayable},  // 24
    {"Arkansas",         "Little Rock",    kPlayable},  // 25
    {"Louisiana",        "Baton Rouge",    kPlayable},  // 26
    {"Mississippi",      "Jackson",        kPlayable},  // 27
    {"Alabama",          "Montgomery",     kPlayable},  // 28
    {"Florida",          "Tallahassee",    kPlayable},  // 29
    {"Georgia",          "Atlanta",        kPlayable},  // 30
    {"Tennessee",        "Nashville",      kPlayable},  // 31
    {"South Carolina",   "Columbia",       kPlayable},  // 32
    {"North Carolina",   "Raleigh",        kPlayable},  // 33
    {"Kentucky",         "Frankfort",      kPlayable},  // 34
    {"Indiana",          "Indianapolis",   kPlayable},  // 35
    {"Michigan",         "Lansing",        kPlayable},  // 36
    {"Ohio",             "Columbus",       kPlayable},  // 37
    {"West Virginia",    "Charleston",     kPlayable},  // 38
    {"Pennsylvania",     "Harrisburg",     kPlayable},  // 39
    {"New York",         "Albany",         kPlayable},  // 40
    {"Vermont",          "Montpelier",     kPlayable},  // 41
    {"Virginia",         "Richmond",       kPlayable},  // 42
    {"Maryland",         "Annapolis",      kPlayable},  // 43
    {"Delaware",         "Dover",          kPlayable},  // 44
    {"New Jersey",       "Trenton",        kPlayable},  // 45
    {"Connecticut",      "Hartford",       kPlayable},  // 46
    {"Rhode Island",     "Providence",     kPlayable},  // 47
    {"Massachusetts",    "Boston",         kPlayable},  // 48
    {"New Hampshire",    "Concord",        kPlayable},  // 49
    {"Maine",            "Augusta",        kPlayable},  // 50
};
// clang-format on

}  // namespace capitals
