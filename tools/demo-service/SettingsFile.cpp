#include "SettingsFile.h"

#include "common/FileIo.h"
#include "common/TextCodec.h"
#include "recording/RecordingScripts.h"
#include "store/Accounts.h"

#include <string>
#include <utility>
#include <vector>

namespace demo {

void writeSettingsFile(const std::filesystem::path& file, int httpPort, int ftpPort,
                       const Accounts& accounts) {
    const std::string home = "http://127.0.0.1:" + std::to_string(httpPort) + "/";
    const std::vector<std::pair<std::string, std::string>> keys = {
        {"SERVERHOME", home},
        {"SERVER", "127.0.0.1:" + std::to_string(ftpPort)},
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
    std::string text = "[SYSTEM]\r\n";
    for (const auto& [key, value] : keys) {
        text += key + "=" + value + "\r\n";
    }
    writeFile(file, toShiftJis(text));
}

} // namespace demo
