/*
 * Turns the demo service's command line into Options, printing the reason and the usage to
 * standard error when it cannot. The accounts, seed, seed recordings and FTP script paths first
 * default to files beside the running executable, then the arguments are read left to right: a
 * flag sets its bool, every other option takes the next argument as its value, and a later repeat
 * overwrites an earlier one. Either --data or --make-seed-recordings must be given.
 */
#include "Options.h"

#include "common/Decimal.h"

#include <iostream>
#include <map>
#include <string_view>

namespace demo {

namespace {

const char* const usage =
    "usage: kanshiro-demo-service --data DIR [--port N] [--write-settings FILE]\n"
    "                             [--accounts FILE] [--test-hooks] [--no-ftp]\n"
    "                             [--own-camera-hosts] [--tls] [--tls-names NAME,...]\n"
    "                             [--frame-rate 1..30] [--user-list-lifetime-ms 1..600000]\n"
    "                             [--recording-file-delay-ms 0..60000]\n"
    "       kanshiro-demo-service --make-seed-recordings DIR\n";

// Flags and path options are tables of member pointers, so parseOptions sets the member through
// the entry it finds.
const std::map<std::string_view, bool Options::*> flags = {
    {"--test-hooks", &Options::testHooks},
    {"--no-ftp", &Options::noFtp},
    {"--own-camera-hosts", &Options::ownCameraHosts},
    {"--tls", &Options::tls},
};

const std::map<std::string_view, std::filesystem::path Options::*> paths = {
    {"--data", &Options::dataDir},
    {"--write-settings", &Options::settingsFile},
    {"--accounts", &Options::accountsFile},
    {"--make-seed-recordings", &Options::makeSeedRecordings},
};

// "a,b" as {"a", "b"}.
std::vector<std::string> listOf(const std::string& value) {
    // Splits at every comma and keeps empty items: "a,,b" gives {"a", "", "b"} and "" gives {""}.
    std::vector<std::string> items;
    size_t start = 0;
    for (size_t comma = value.find(','); comma != std::string::npos;
         start = comma + 1, comma = value.find(',', start)) {
        items.push_back(value.substr(start, comma - start));
    }
    items.push_back(value.substr(start));
    return items;
}

// Returns std::nullopt_t so parseOptions can return its result directly as an empty
// std::optional<Options>.
std::nullopt_t invalid(const std::string& reason) {
    std::cerr << "kanshiro-demo-service: " << reason << '\n' << usage;
    return std::nullopt;
}

} // namespace

std::optional<Options> parseOptions(int argc, char** argv) {
    Options options;
    // read_symlink resolves the running executable through /proc, which is Linux-specific, and
    // throws filesystem_error when the link cannot be read.
    const auto programDir = std::filesystem::read_symlink("/proc/self/exe").parent_path();
    options.accountsFile = programDir / "accounts.ini";
    options.seedFile = programDir / "seed.sql";
    options.seedRecordingsDir = programDir / "seed-recordings";
    options.ftpServerScript = programDir / "ftpserver.py";
    for (int i = 1; i < argc; ++i) {
        const std::string name = argv[i];
        if (const auto flag = flags.find(name); flag != flags.end()) {
            options.*flag->second = true;
            continue;
        }
        // A name that is not a flag needs a value after it, so a last argument without one is
        // refused.
        if (i + 1 == argc) {
            return invalid("unknown option or missing value: " + name);
        }
        const std::string value = argv[++i];
        if (const auto path = paths.find(name); path != paths.end()) {
            options.*path->second = value;
        } else if (name == "--tls-names") {
            options.tlsNames = listOf(value);
        } else if (const auto port = decimalValue(value, 0, 65535); name == "--port" && port) {
            options.port = *port;
        } else if (const auto rate = decimalValue(value, 1, 30); name == "--frame-rate" && rate) {
            options.frameRate = *rate;
        } else if (const auto lifetime = decimalValue(value, 1, 600000);
                   name == "--user-list-lifetime-ms" && lifetime) {
            options.userListLifetime = std::chrono::milliseconds(*lifetime);
        } else if (const auto delay = decimalValue(value, 0, 60000);
                   name == "--recording-file-delay-ms" && delay) {
            options.recordingFileDelay = std::chrono::milliseconds(*delay);
        } else {
            return invalid("unknown option or bad value: " + name + " " + value);
        }
    }
    // Without --data the arguments are accepted only when --make-seed-recordings names a folder.
    if (options.dataDir.empty() && options.makeSeedRecordings.empty()) {
        return invalid("--data is required");
    }
    return options;
}

} // namespace demo
