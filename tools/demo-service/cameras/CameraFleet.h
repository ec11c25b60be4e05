#pragma once

#include "Camera.h"

#include <map>
#include <memory>
#include <string>

namespace demo {

struct Accounts;
class Database;
class HttpService;
class ServiceClock;

// How the cameras run.
struct CameraSettings {
    int frameRate = 10; // frames a second of every stream
    bool testHooks = false;
    // Camera n (from 0, in the order of company and camera ID) listens on 127.0.0.(n + 2), which
    // the database then gives as both its store and its global address.
    bool ownHosts = false;
};

// A simulated camera for every camera of the database, each on its own loopback port. The
// ports are picked when the service starts and written into the database, so the documents the
// service writes carry the ports the cameras really have.
class CameraFleet {
public:
    // Binds every camera's port; nothing is served before start().
    CameraFleet(Database& db, const Accounts& accounts, CameraSettings settings, HttpService& web,
                const ServiceClock& clock);
    void start();

    // One camera a line: ID TAB name TAB base URL TAB user of the camera account.
    std::string listing() const;

    // The camera with this ID, or null.
    Camera* find(const std::string& cameraId) const;

private:
    // The test hook that starts or ends an outage of one camera or of all.
    void outageHook(const httplib::Request& req, httplib::Response& res);

    // By camera ID: the service's pages and scripts name cameras by their ID alone.
    std::map<std::string, std::unique_ptr<Camera>> cameras_;
};

} // namespace demo
