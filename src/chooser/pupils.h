// The pupils of this computer, as the Chooser keeps them: their names and records
// are in the records database (records/store.h); each pupil's preferences are a
// settings file of their own beside the user's settings.ini, and a small file beside
// it says which pupil settings.ini belongs to and which pupil the Chooser opens on.
//
//   settings.ini         the first pupil's preferences (the preferences of before pupils)
//   pupil-ID.ini         every other pupil's, by the pupil's number in the database
//   pupils.ini           [pupils] first = ID, last = ID, last-name = NAME
//
// A pupil's file is read over the school's system-wide files, as settings.ini is, so
// the school's defaults stay every pupil's defaults. The files are named by number,
// never by a pupil's name.
#pragma once

#include <cstdint>
#include <string>

namespace chooser {

struct PupilsFile {
    std::int64_t first = 0;  // whose preferences settings.ini holds (0: not known yet)
    std::int64_t last = 0;   // the pupil the Chooser opens on (0: not known yet)
    std::string lastName;    // their name, for the records kept aside when the database is out of use
};

// pupils.ini beside `userSettings` (settings.ini); empty when that is empty.
std::string PupilsFilePath(const std::string& userSettings);
// A missing or unreadable file, or one not understood, reads as nothing known.
PupilsFile ReadPupilsFile(const std::string& path);
// Written whole through a temporary file and a rename; false with `message` otherwise.
bool WritePupilsFile(const std::string& path, const PupilsFile& file, std::string& message);

// The preferences file of pupil `pupil`: `userSettings` itself for the first pupil
// (or when no pupil is known), else pupil-ID.ini beside it.
std::string PupilSettingsPath(const std::string& userSettings, std::int64_t pupil, std::int64_t first);

// The name given to the pupil the Chooser makes when it finds none.
inline constexpr const char* kFirstPupilName = "Pupil 1";

// ---- Exports ----
// Where exported files go: $XDG_DOCUMENTS_DIR when it names a folder (an absolute
// path), else $HOME; empty when neither does.
std::string ExportFolder(const char* documentsDir, const char* home);
// "Classroom Games - NAME - DATE": the pupil's name with everything but letters,
// digits, spaces and '-' made '_', so that no name can make a path.
std::string ExportBaseName(const std::string& pupilName, const std::string& date);
// folder/base.extension, or with " (2)", " (3)"... when that file is already there.
std::string FreePath(const std::string& folder, const std::string& base, const std::string& extension);
// Writes `bytes` to a new file at `path` (never over an existing one, never through a
// symlink), mode 0600; false with `message` otherwise.
bool WriteNewFile(const std::string& path, const std::string& bytes, std::string& message);

}  // namespace chooser
