#pragma once
// The entry point's work: prepares the process once (interface scale, the
// ".env" file of the assets beside the executable, settings taken from it),
// starts the first launcher run and runs the event loop.
namespace mofan {

int runApplication(int argc, char** argv);

// Reads "<executable's folder>/assets/.env" into the process-wide map and
// applies the settings it holds (log server, downloads; BASE_URL is read
// lazily). Throws EnvironmentFileError when the file is missing or empty.
void loadEnvironmentFile();

} // namespace mofan
