#include "Options.h"
#include "SettingsFile.h"
#include "cameras/CameraFleet.h"
#include "common/FileIo.h"
#include "common/ServiceClock.h"
#include "ftp/FtpServer.h"
#include "recording/Recorder.h"
#include "recording/RecordingScripts.h"
#include "recording/RecordingStore.h"
#include "recording/SeedRecordings.h"
#include "scripts/AccountScripts.h"
#include "scripts/BookingScripts.h"
#include "scripts/CameraScripts.h"
#include "scripts/LayoutScripts.h"
#include "scripts/UserScripts.h"
#include "server/HttpService.h"
#include "server/SignalWatcher.h"
#include "server/StopSignal.h"
#include "store/Accounts.h"
#include "store/DataFolder.h"
#include "store/Database.h"
#include "tls/TestAuthority.h"

#include <QGuiApplication>
#include <csignal>
#include <iostream>
#include <memory>
#include <optional>

namespace {

// Where the client's settings point when the service runs no FTP server: the standard port.
constexpr int absentFtpPort = 21;

// The cameras draw their pictures with Qt's painter and fonts, which need an application object;
// nothing is ever shown, so the platform is the offscreen one.
std::unique_ptr<QGuiApplication> pictureApplication(char*& program) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int qtArgc = 1;
    return std::make_unique<QGuiApplication>(qtArgc, &program);
}

void run(const demo::Options& options, char* program) {
    const demo::DataFolder folder(options.dataDir);
    const demo::Accounts accounts = demo::readAccounts(options.accountsFile);
    // Started before the database and the web server exist, so the child holds none of them.
    std::optional<demo::FtpServer> ftp;
    if (!options.noFtp) {
        ftp.emplace(options.ftpServerScript, accounts, folder.publicDir(), folder.ftpLogFile());
    }
    const auto [db, seeded] = demo::openDatabase(folder, options.seedFile);
    demo::RecordingStore recordings(*db, folder.recDir(), folder.recWorkDir());
    if (seeded) {
        demo::seedRecordings(*db, recordings, options.seedRecordingsDir);
    }
    demo::ServiceClock clock;
    demo::StopSignal stopSignal;
    demo::HttpService http(folder, options.testHooks, stopSignal);
    demo::addAccountScripts(http, *db, folder);
    const auto pictures = pictureApplication(program);
    const int port = http.bind(options.port);
    std::filesystem::path authorityFile;
    if (options.tls) {
        const auto certificate = demo::testCertificate(folder.tlsDir(), options.tlsNames);
        http.useTls(certificate.certificateFile, certificate.keyFile);
        authorityFile = certificate.authorityFile;
    }
    const std::string home =
        std::string(options.tls ? "https" : "http") + "://127.0.0.1:" + std::to_string(port) + "/";
    demo::CameraFleet cameras(
        *db, accounts, {options.frameRate, options.testHooks, options.ownCameraHosts}, http, clock);
    demo::addCameraScripts(http, *db, cameras, folder.snapDir());
    demo::addLayoutScripts(http, *db, folder.uploadDir());
    demo::addBookingScripts(http, *db, folder.xmlDir(), clock, recordings);
    demo::addRecordingScripts(http, *db, recordings, folder.xmlDir(), options.recordingFileDelay);
    demo::addClockHook(http, clock);
    demo::writeFile(folder.camerasFile(), cameras.listing());
    if (!options.settingsFile.empty()) {
        demo::writeSettingsFile(options.settingsFile,
                                {home, authorityFile, ftp ? ftp->port() : absentFtpPort}, accounts);
    }
    const demo::SignalWatcher watcher([&http] { http.stop(); });
    // Made after the watcher, so that its thread, like every other, leaves the stop signals to it.
    const demo::UserScripts users(http, *db, folder, options.userListLifetime);
    cameras.start();
    const demo::Recorder recorder(*db, recordings, cameras, clock);
    std::cout << "ready " << home << std::endl;
    http.listen();
}

} // namespace

int main(int argc, char** argv) {
    const auto options = demo::parseOptions(argc, argv);
    if (!options) {
        return 2;
    }
    // A client that goes away mid-reply must not end the service.
    std::signal(SIGPIPE, SIG_IGN);
    try {
        if (!options->makeSeedRecordings.empty()) {
            const auto pictures = pictureApplication(argv[0]);
            demo::makeSeedRecordings(options->seedFile, options->makeSeedRecordings);
            return 0;
        }
        run(*options, argv[0]);
    } catch (const std::exception& e) {
        std::cerr << "kanshiro-demo-service: " << e.what() << std::endl;
        return 1;
    }
    return 0;
}
