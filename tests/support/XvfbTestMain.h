// The program entry of a widget test that runs on an X server of its own: the server must be
// up before the application connects to it. Without Xvfb the test runs offscreen and its
// class (with a public `bool XServerUp`) skips what needs the server.
#pragma once

#include "tests/support/PrivateXvfb.h"

#include <QApplication>
#include <QtTest>

#define QUORVEL_XVFB_TEST_MAIN(TestClass, screen)                                            \
    int main(int argc, char **argv)                                                          \
    {                                                                                        \
        PrivateXvfb xvfb;                                                                    \
        const bool up = xvfb.start(QStringLiteral(screen)).isEmpty();                        \
        if (up)                                                                              \
            qputenv("DISPLAY", xvfb.display());                                              \
        qputenv("QT_QPA_PLATFORM", up ? "xcb" : "offscreen");                                \
        QApplication app(argc, argv);                                                        \
        TestClass test;                                                                      \
        test.XServerUp = up;                                                                 \
        return QTest::qExec(&test, argc, argv);                                              \
    }
