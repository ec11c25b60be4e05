/*
 * Builds the client's settings text from the service's endpoints and accounts and writes it as one
 * Shift_JIS file. The keys sit in a single [SYSTEM] section, one KEY=value line each.
 */
#include "SettingsFile.h"

#include "common/FileIo.h"
#include "common/TextCodec.h"
#include "recording/RecordingScripts.h"
#include "store/Accounts.h"

#include <string>
#include <utility>
#include <vector>

namespace demo {

void writeSettingsFile(const std::filesystem::path& file, const ServiceEndpoints& service,
                       const Accounts& accounts) {
    const std::string& home = service.home;
    std::vector<std::pair<std::string, std::string>> keys = {
        {"SERVERHOME", home},
        {"SERVER", "127.0.0.1:" + std::to_string(service.ftpPort)},
        {"RECHOME", home + recordingServerBase},
        {"RECSERVER", "127.0.0.1"},
        {"SYSID", "VQR"},
        {"APPDOWN", home + "download/"},
        {"NAME", "Kanshiro"},
        {"FTPUSER", accounts.ftpUser},
        {"FTPPASS", accounts.ftpPassword},
        {"CAMADMINUSER", accounts.cameraAdminUser},
        {"CAMADMINPASS", accounts.cameraAdminPassword},
    };
    if (!service.authorityFile.empty()) {
        // Made absolute so the path does not depend on the client's working directory; the key is
        // left out entirely when no file is set.
        keys.emplace_back("CAFILE", std::filesystem::absolute(service.authorityFile).string());
    }
    std::string text = "[SYSTEM]\r\n";
    for (const auto& [key, value] : keys) {
        text += key + "=" + value + "\r\n";
    }
    writeFile(file, toShiftJis(text));
}

} // namespace demo
