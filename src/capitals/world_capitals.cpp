// The countries of the world and their capitals, grouped by continent. The rows
// marked kNoEntry hold placeholders and are never drawn.
#include "capitals/tables.h"

namespace capitals {

// clang-format off
const CapitalRow WorldCapitalsTable[kWorldRowCount] = {
    //country            capital           entry code     row
    {"blankState",       "blankCapital",   kNoEntry},  // 0
    // ---- Europe ----
    {"Germany",          "Berlin",         kPlayable},  // 1
    {"Spain",            "Madrid",         kPlayable},  // 2
    {"Italy",            "Rome",           kPlayable},  // 3
    {"Belgium",          "Brussels",       kPlayable},  // 4
    {"Wales",            "Cardiff",        kPlayable},  // 5
    {"Scotland",         "Edinburgh",      kPlayable},  // 6
    {"England",          "London",         kPlayable},  // 7
    {"N.Ireland",        "Belfast",        kPlayable},  // 8
    {"Greece",           "Athens",         kPlayable},  // 9
    {"Denmark",          "Copenhagen",     kPlayable},  // 10
    {"Iceland",          "Reykjavik",      kPlayable},  // 11
    {"Norway",           "Oslo",           kPlayable},  // 12
    {"Sweden",           "Stockholm",      kPlayable},  // 13
    {"Finland",          "Helsinki",       kPlayable},  // 14
    {"Estonia",          "Tallinn",        kPlayable},  // 15
    {"Latvia",           "Riga",           kPlayable},  // 16
    {"Lithuania",        "Vilnius",        kPlayable},  // 17
    {"Poland",           "Warsaw",         kPlayable},  // 18
    {"Netherlands",      "Amsterdam",      kPlayable},  // 19
    {"Czech Republic",   "Prague",         kPlayable},  // 20
    {"Austria",          "Vienna",         kPlayable},  // 21
    {"Ireland",          "Dublin",         kPlayable},  // 22
    {"Portugal",         "Lisbon",         kPlayable},  // 23
    {"Switzerland",      "Bern",           kPlayable},  // 24
    {"Hungary",          "Budapest",       kPlayable},  // 25
    {"Romania",          "Bucharest",      kPlayable},  // 26
    {"Bulgaria",         "Sofia",          kPlayable},  // 27
    {"Albania",          "Tirana",         kPlayable},  // 28
    {"Russia",           "Moscow",         kPlayable},  // 29
    {"France",           "Paris",          kPlayable},  // 30
    {"Belarus",          "Minsk",          kPlayable},  // 31
    {"Bosnia",           "Sarajevo",       kPlayable},  // 32
    {"Croatia",          "Zagreb",         kPlayable},  // 33
    {"Cyprus",           "Nicosia",        kPlayable},  // 34
    {"Faroe Islands",    "Torshavn",       kPlayable},  // 35
    {"N. Macedonia",     "Skopje",         kPlayable},  // 36
    {"Serbia",           "Belgrade",       kPlayable},  // 37
    {"Slovakia",         "Bratislava",     kPlayable},  // 38
    {"Slovenia",         "Ljubljana",      kPlayable},  // 39
    {"Liechtenstein",    "Vaduz",          kPlayable},  // 40
    {"Georgia",          "Tbilisi",        kPlayable},  // 41
    {"Malta",            "Valletta",       kPlayable},  // 42
    {"Moldova",          "Chisinau",       kPlayable},  // 43
    {"Ukraine",          "Kyiv",           kPlayable},  // 44
    // ---- America ----
    {"Canada",           "Ottawa",         kPlayable},  // 45
    {"U.S.A.",           "Washington DC",  kPlayable},  // 46
    {"Mexico",           "Mexico City",    kPlayable},  // 47
    {"Guatemala",        "Guatemala City", kPlayable},  // 48
    {"Honduras",         "Tegucigalpa",    kPlayable},  // 49
    {"Belize",           "Belmopan",       kPlayable},  // 50
    {"El Salvador",      "San Salvador",   kPlayable},  // 51
    {"Nicaragua",        "Managua",        kPlayable},  // 52
    {"Costa Rica",       "San Jose",       kPlayable},  // 53
    {"Panama",           "Panama City",    kPlayable},  // 54
    {"Cuba",             "Havana",         kPlayable},  // 55
    {"Jamaica",          "Kingston",       kPlayable},  // 56
    {"Brazil",           "Brasilia",       kPlayable},  // 57
    {"Bolivia",          "La Paz",         kPlayable},  // 58
    {"Peru",             "Lima",           kPlayable},  // 59
    {"Ecuador",          "Quito",          kPlayable},  // 60
    {"Colombia",         "Bogota",         kPlayable},  // 61
    {"Venezuela",        "Caracas",        kPlayable},  // 62
    {"Guyana",           "Georgetown",     kPlayable},  // 63
    {"Suriname",         "Paramaribo",     kPlayable},  // 64
    {"French Guiana",    "Cayenne",        kPlayable},  // 65
    {"Argentina",        "Buenos Aires",   kPlayable},  // 66
    {"Chile",            "Santiago",       kPlayable},  // 67
    {"Paraguay",         "Asuncion",       kPlayable},  // 68
    {"Uruguay",          "Montevideo",     kPlayable},  // 69
    {"Falkland Islands", "Stanley",        kPlayable},  // 70
    {"Bermuda",          "Hamilton",       kPlayable},  // 71
    {"blankCountry",     "blankCapital",   kNoEntry},  // 72
    {"blankCountry",     "blankCapital",   kNoEntry},  // 73
    {"blankCountry",     "blankCapital",   kNoEntry},  // 74
    {"blankCountry",     "blankCapital",   kNoEntry},  // 75
    {"Bahamas",          "Nassau",         kPlayable},  // 76
    {"Barbados",         "Bridgetown",     kPlayable},  // 77
    {"Dominica",         "Roseau",         kPlayable},  // 78
    {"Dominican Rep.",   "Santo Domingo",  kPlayable},  // 79
    {"Greenland",        "Nuuk",           kPlayable},  // 80
    {"Grenada",          "St George's",    kPlayable},  // 81
    {"Puerto Rico",      "San Juan",       kPlayable},  // 82
    {"Haiti",            "Port-au-Prince", kPlayable},  // 83
    // ---- Africa ----
    {"Western Sahara",   "Laayoune",       kPlayable},  // 84
    {"Algeria",          "Algiers",        kPlayable},  // 85
    {"Libya",            "Tripoli",        kPlayable},  // 86
    {"Tunisia",          "Tunis",          kPlayable},  // 87
    {"Egypt",            "Cairo",          kPlayable},  // 88
    {"Mauritania",       "Nouakchott",     kPlayable},  // 89
    {"Senegal",          "Dakar",          kPlayable},  // 90
    {"Guinea",           "Conakry",        kPlayable},  // 91
    {"Sierra Leone",     "Freetown",       kPlayable},  // 92
    {"Liberia",          "Monrovia",       kPlayable},  // 93
    {"Ivory Coast",      "Yamoussoukro",   kPlayable},  // 94
    {"Ghana",            "Accra",          kPlayable},  // 95
    {"Mali",             "Bamako",         kPlayable},  // 96
    {"Benin",            "Porto-Novo",     kPlayable},  // 97
    {"Togo",             "Lome",           kPlayable},  // 98
    {"Nigeria",          "Abuja",          kPlayable},  // 99
    {"Cameroon",         "Yaounde",        kPlayable},  // 100
    {"Equ. Guinea",      "Malabo",         kPlayable},  // 101
    {"Gabon",            "Libreville",     kPlayable},  // 102
    {"Niger",            "Niamey",         kPlayable},  // 103
    {"Chad",             "N'Djamena",      kPlayable},  // 104
    {"Sudan",            "Khartoum",       kPlayable},  // 105
    {"Eritrea",          "Asmara",         kPlayable},  // 106
    {"Ethiopia",         "Addis Ababa",    kPlayable},  // 107
    {"Somalia",          "Mogadishu",      kPlayable},  // 108
    {"Congo",            "Brazzaville",    kPlayable},  // 109
    {"Cen African Rep",  "Bangui",         kPlayable},  // 110
    {"DR Congo",         "Kinshasa",       kPlayable},  // 111
    {"Uganda",           "Kampala",        kPlayable},  // 112
    {"Kenya",            "Nairobi",        kPlayable},  // 113
    {"Rwanda",           "Kigali",         kPlayable},  // 114
    {"Burundi",          "Bujumbura",      kPlayable},  // 115
    {"Tanzania",         "Dodoma",         kPlayable},  // 116
    {"Zambia",           "Lusaka",         kPlayable},  // 117
    {"Zimbabwe",         "Harare",         kPlayable},  // 118
    {"Mozambique",       "Maputo",         kPlayable},  // 119
    {"Namibia",          "Windhoek",       kPlayable},  // 120
    {"Angola",           "Luanda",         kPlayable},  // 121
    {"Botswana",         "Gaborone",       kPlayable},  // 122
    {"South Africa",     "Pretoria",       kPlayable},  // 123
    {"Lesotho",          "Maseru",         kPlayable},  // 124
    {"Madagascar",       "Antananarivo",   kPlayable},  // 125
    {"Morocco",          "Rabat",          kPlayable},  // 126
    {"Burkina Faso",     "Ouagadougou",    kPlayable},  // 127
    {"Cape Verde",       "Praia",          kPlayable},  // 128
    {"Equ. Guinea",      "Milabo",         kNoEntry},   // 129  (a second "Equ. Guinea", misspelt: never drawn)
    {"Gambia",           "Banjul",         kPlayable},  // 130
    {"Guinea-Bissau",    "Bissau",         kPlayable},  // 131
    {"Mauritius",        "Port Louis",     kPlayable},  // 132
    {"Seychelles",       "Victoria",       kPlayable},  // 133
    {"Eswatini",         "Mbabane",        kPlayable},  // 134
    // ---- Asia and Australasia ----
    {"blankCountry",     "blankCapital",   kNoEntry},  // 135
    {"Turkey",           "Ankara",         kPlayable},  // 136
    {"Syria",            "Damascus",       kPlayable},  // 137
    {"Lebanon",          "Beirut",         kPlayable},  // 138
    {"Israel",           "Jerusalem",      kPlayable},  // 139
    {"Jordan",           "Amman",          kPlayable},  // 140
    {"Saudi Arabia",     "Riyadh",         kPlayable},  // 141
    {"Iraq",             "Baghdad",        kPlayable},  // 142
    {"Kuwait",           "Kuwait",         kPlayable},  // 143
    {"Bahrain",          "Manama",         kPlayable},  // 144
    {"Southern Yemen",   "Aden",           kNoEntry},  // 145
    {"Oman",             "Muscat",         kPlayable},  // 146
    {"Yemen",            "Sana'a",         kPlayable},  // 147
    {"Iran",             "Tehran",         kPlayable},  // 148
    {"Afghanistan",      "Kabul",          kPlayable},  // 149
    {"Pakistan",         "Islamabad",      kPlayable},  // 150
    {"India",            "New Delhi",      kPlayable},  // 151
    {"Nepal",            "Kathmandu",      kPlayable},  // 152
    {"Bangladesh",       "Dhaka",          kPlayable},  // 153
    {"Myanmar",          "Naypyidaw",      kPlayable},  // 154
    {"Thailand",         "Bangkok",        kPlayable},  // 155
    {"Vietnam",          "Hanoi",          kPlayable},  // 156
    {"Laos",             "Vientiane",      kPlayable},  // 157
    {"Malaysia",         "Kuala Lumpur",   kPlayable},  // 158
    {"Indonesia",        "Jakarta",        kPlayable},  // 159
    {"Cambodia",         "Phnom Penh",     kPlayable},  // 160
    {"China",            "Beijing",        kPlayable},  // 161
    {"Taiwan",           "Taipei",         kPlayable},  // 162
    {"Philippines",      "Manila",         kPlayable},  // 163
    {"Japan",            "Tokyo",          kPlayable},  // 164
    {"North Korea",      "Pyongyang",      kPlayable},  // 165
    {"South Korea",      "Seoul",          kPlayable},  // 166
    {"Mongolia",         "Ulan Bator",     kPlayable},  // 167
    {"Sri Lanka",        "Colombo",        kPlayable},  // 168
    {"Armenia",          "Yerevan",        kPlayable},  // 169
    {"Azerbaijan",       "Baku",           kPlayable},  // 170
    {"Bhutan",           "Thimphu",        kPlayable},  // 171
    {"Kazakhstan",       "Astana",         kPlayable},  // 172
    {"Kyrgyzstan",       "Bishkek",        kPlayable},  // 173
    {"Maldives",         "Male",           kPlayable},  // 174
    {"P. New Guinea",    "Port Moresby",   kPlayable},  // 175
    {"Australia",        "Canberra",       kPlayable},  // 176
    {"New Zealand",      "Wellington",     kPlayable},  // 177
    {"Qatar",            "Doha",           kPlayable},  // 178
    {"Tajikistan",       "Dushanbe",       kPlayable},  // 179
    {"Turkmenistan",     "Ashgabat",       kPlayable},  // 180
    {"Utd. Arab Emir.",  "Abu Dhabi",      kPlayable},  // 181
    {"Uzbekistan",       "Tashkent",       kPlayable},  // 182
    {"East Timor",       "Dili",           kPlayable},  // 183
    // ---- no continent ----
    {"blankCountry",     "blankCapital",   kNoEntry},  // 184
    {"blankCountry",     "blankCapital",   kNoEntry},  // 185
};
// clang-format on

// clang-format off
const int EasySet[kEasyCount] = {
    1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14,  // Germany to Finland
    18, 19, 20, 21, 22, 23, 24,                     // Poland to Switzerland
    29, 30,                                         // Russia, France
    45, 46, 47,                                     // Canada, U.S.A., Mexico
    54, 55, 56, 57,                                 // Panama, Cuba, Jamaica, Brazil
    66,                                             // Argentina
    85, 88, 113, 118, 123,                          // Algeria, Egypt, Kenya, Zimbabwe, South Africa
    136, 137, 138, 139,                             // Turkey, Syria, Lebanon, Israel
    142, 151, 161, 163, 164,                        // Iraq, India, China, Philippines, Japan
    176, 177,                                       // Australia, New Zealand
};
// clang-format on

}  // namespace capitals
