// A real quorvel-service on loopback with its own data folder and throw-away certificates.
#pragma once

#include "tests/support/ServiceProcess.h"

#include <httplib.h>

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <string>

class RunningService {
public:
    // With a database address, the service and its commands use that database (see ServiceProcess).
    explicit RunningService(const QString &database = {});
    ~RunningService();

    // Runs a subcommand on this data folder; returns its exit status.
    int command(const QStringList &args, const QByteArray &input = {}, QByteArray *output = nullptr,
                QByteArray *errors = nullptr);
    void addUser(const std::string &email, const std::string &name, const std::string &password);
    // Serves, with more options of serve's and a descriptor limit when given (see
    // ServiceProcess::start).
    void start(const QStringList &options = {}, rlim_t descriptorLimit = 0);

    QString dataDir() const { return process_.dataDir(); }
    std::unique_ptr<httplib::SSLClient> client() const;
    // The certificate authority's file, for a client of the test's own.
    QString authorityFile() const { return process_.authorityFile(); }
    // POSTs a form; returns the body (empty on transport failure, which fails the test).
    std::string post(const std::string &path, const httplib::Params &fields) const;
    httplib::Result get(const std::string &path, const httplib::Headers &headers = {}) const;

    std::string login(const std::string &email, const std::string &password) const;
    std::string status(const std::string &loginId, const std::string &email, const std::string &userName) const;
    std::string chat(const std::string &userName, const std::string &loginId, const httplib::Params &fields) const;
    int port() const { return process_.port(); }
    qint64 processId() const { return process_.processId(); }

private:
    ServiceProcess process_;
};

// The folder of quorvel-service.
inline QString BinDir() { return TestBinDir(); }

// The login id of a granted login reply ("" for any other reply).
std::string LoginIdOf(const std::string &reply);

// Three accounts (alice, bob, carol; passwords "<name>-pw") and a started service.
class ServiceTest : public ::testing::Test {
protected:
    void SetUp() override;
    RunningService service;
};
