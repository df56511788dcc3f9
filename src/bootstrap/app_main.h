#pragma once
// The entry point's work: prepares the process once (interface scale, the
// ".env" file of the assets beside the executable, settings taken from it),
// starts the first launcher run, runs the event loop and ends the process as
// soon as the event loop has ended.
namespace mofan {

// Returns only when the start fails (1); otherwise the process ends once its
// last window has closed and nothing holds it open (a document's last save).
int runApplication(int argc, char** argv);

// Reads "<executable's folder>/assets/.env" into the process-wide map and
// applies the settings it holds (log server, downloads; BASE_URL is read
// lazily). Throws EnvironmentFileError when the file is missing or empty.
void loadEnvironmentFile();

} // namespace mofan
