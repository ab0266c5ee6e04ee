#pragma once

#include <ostream>
#include <string>
#include <vector>

// `skirmish profile show | export [FILE] | import FILE`, for players and for support.
//
// `args` are the words after "profile". `dataDir` is the data folder ("" for the game's default,
// engine::Device::DefaultDataFolder); the tool opens the settings store "profile.db" there itself,
// so call it instead of opening the app's store, and makes it current only while it runs. The
// catalogue is read from the asset folder engine::Resources points at.
//
//   show         every profile key with its value, human-readable; changes nothing
//   export FILE  the cloud record exactly as the next upload would send it (version = local
//                version + 1, at least 1) into FILE, or to the output for "-" or no FILE; the
//                profile, its version included, is left as it was
//   import FILE  checks the record in FILE and restores it as a newer cloud copy would, whatever
//                the local version; a malformed record changes nothing
//
// Returns 0 on success, 1 when the command failed (message on `err`), 2 for a usage error.
int RunProfileTool(const std::vector<std::string>& args, const std::string& dataDir, std::ostream& out,
                   std::ostream& err);
// The same on std::cout and std::cerr.
int RunProfileTool(const std::vector<std::string>& args, const std::string& dataDir);
