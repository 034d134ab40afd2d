// A private PostgreSQL server for tests: initdb and pg_ctl in a temporary folder, reachable
// only through a unix socket in that folder, run as an unprivileged user (the server refuses
// to run as root; tests may). Stopped and removed with the object.
#pragma once

#include <QString>
#include <QTemporaryDir>

#include <string>

class PostgresServer {
public:
    PostgresServer();
    ~PostgresServer();
    PostgresServer(const PostgresServer &) = delete;
    PostgresServer &operator=(const PostgresServer &) = delete;

    // False when the server programs are not installed (nothing was started then).
    bool installed() const { return !m_bin.isEmpty(); }
    bool running() const { return m_running; }
    QString lastError() const { return m_lastError; }

    // A fast shutdown (every connection is ended) and a start on the same socket and data, as
    // an operator's restart does; false (and lastError) when pg_ctl failed.
    bool stop();
    bool start();

    // Makes a new empty database; returns its postgresql:// address (no password: the socket
    // trusts local users).
    QString createDatabase();

private:
    QString address(const QString &database) const;
    // Runs a server program as the server's user; false (and lastError) when it failed.
    bool run(const QString &program, const QStringList &args);

    QString m_bin;
    QTemporaryDir m_dir{QStringLiteral("/tmp/quorvel-pg-XXXXXX")};
    bool m_running = false;
    int m_databases = 0;
    QString m_lastError;
};
