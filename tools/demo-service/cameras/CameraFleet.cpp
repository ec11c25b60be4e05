/*
 * Builds one simulated camera per camera row of the database, binds each camera's port in the
 * constructor and writes that port back into the cameras table. With own hosts it also writes the
 * camera's loopback address there, so the service's documents carry the addresses the cameras
 * really have. Cameras are kept by ID, so start() and listing() walk them in ID order. With test
 * hooks on, a hook reads a camera and an outage name and passes the outage to that camera or to
 * every one of them.
 */
#include "CameraFleet.h"

#include "server/HttpService.h"
#include "server/TestHooks.h"
#include "store/Accounts.h"
#include "store/Database.h"

#include <array>
#include <iostream>
#include <optional>

namespace demo {
namespace {

// The name must match one of the five exactly, case included; an empty or unknown name gives
// nothing, and the hook answers that as an error.
std::optional<Outage> outageNamed(const std::string& name) {
    static constexpr std::array<std::pair<std::string_view, Outage>, 5> outages = {{
        {"none", Outage::none},
        {"frozen", Outage::frozen},
        {"dropped", Outage::dropped},
        {"refused", Outage::refused},
        {"slow", Outage::slow},
    }};
    for (const auto& [known, outage] : outages) {
        if (known == name) {
            return outage;
        }
    }
    return std::nullopt;
}

} // namespace

CameraFleet::CameraFleet(Database& db, const Accounts& accounts, CameraSettings settings,
                         HttpService& web, const ServiceClock& clock) {
    // COALESCE gives 0 for audio output when a camera has no device row. The ordering by company,
    // then camera, decides which company keeps a shared camera ID and which 127.0.0.n each camera
    // gets.
    const auto rows = db.rows("SELECT c.cid, c.camid, c.name, c.uid, c.pwd, c.type, "
                              "COALESCE(d.audio_output, 0) FROM cameras c "
                              "LEFT JOIN camera_devices d ON d.cid = c.cid AND d.camid = c.camid "
                              "ORDER BY c.cid, c.camid");
    for (const Row& row : rows) {
        const std::string& cameraId = row[1];
        // The first company in that order keeps the ID. The later row is skipped, so it gets no
        // port written and does not move the host numbering on.
        if (cameras_.contains(cameraId)) {
            std::cerr << "kanshiro-demo-service: camera ID " << cameraId << " of company " << row[0]
                      << " is taken by another company; it gets no camera\n";
            continue;
        }
        CameraSetup setup{row[0],
                          {cameraId, row[2]},
                          row[3],
                          row[4],
                          row[5],
                          row[6] == "1",
                          accounts.cameraAdminUser,
                          accounts.cameraAdminPassword,
                          settings.frameRate,
                          settings.testHooks};
        auto camera = std::make_unique<Camera>(std::move(setup), web, clock);
        const std::string host =
            settings.ownHosts ? "127.0.0." + std::to_string(cameras_.size() + 2) : "127.0.0.1";
        // The port is only known once bind picks it, so the row is updated here, before start(); a
        // failed bind throws out of the constructor.
        db.change("UPDATE cameras SET port = ? WHERE cid = ? AND camid = ?",
                  {std::to_string(camera->bind(host)), row[0], cameraId});
        if (settings.ownHosts) {
            db.change("UPDATE cameras SET url = ?, gurl = ? WHERE cid = ? AND camid = ?",
                      {host, host, row[0], cameraId});
        }
        cameras_.emplace(cameraId, std::move(camera));
    }
    if (settings.testHooks) {
        // /_test/camera-outage?camera=C001&state=frozen; camera=all for every camera.
        web.addTestHook(
            "/_test/camera-outage",
            [this](const httplib::Request& req, httplib::Response& res) { outageHook(req, res); });
    }
}

void CameraFleet::outageHook(const httplib::Request& req, httplib::Response& res) {
    const std::string which = req.get_param_value("camera");
    const auto outage = outageNamed(req.get_param_value("state"));
    Camera* one = find(which);
    // The lookup comes before the "all" test, so a camera whose ID is literally "all" gets the
    // outage alone.
    if (!outage || (!one && which != "all")) {
        answerHook(res, false, "bad camera or state");
        return;
    }
    if (one) {
        one->setOutage(*outage);
    } else {
        for (auto& [id, camera] : cameras_) {
            camera->setOutage(*outage);
        }
    }
    answerHook(res, true);
}

void CameraFleet::start() {
    for (auto& [id, camera] : cameras_) {
        camera->start();
    }
}

std::string CameraFleet::listing() const {
    std::string text;
    for (const auto& [id, camera] : cameras_) {
        text += id + '\t' + camera->name() + "\thttp://" + camera->host() + ":" +
                std::to_string(camera->port()) + "/\t" + camera->user() + '\n';
    }
    return text;
}

Camera* CameraFleet::find(const std::string& cameraId) const {
    const auto found = cameras_.find(cameraId);
    return found == cameras_.end() ? nullptr : found->second.get();
}

} // namespace demo
