// The desktop program as a separate process: its command line, and a start
// with a template named on it, on the offscreen platform.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include "base/Version.h"
#include "model/TemplateFile.h"

namespace zemlix {
namespace {

const QString kProgram = QStringLiteral(ZEMLIX_BINARY_DIR "/zemlix");

struct Finished {
    int code = -1;
    QString out, err;
};

Finished RunToEnd(const QStringList& args, const QProcessEnvironment& env) {
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(kProgram, args);
    Finished result;
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished();
        return result;
    }
    result.code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
}

QProcessEnvironment Offscreen() {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return env;
}

TEST(DesktopProgram, HelpAndVersionNeedNoDisplay) {
    // A window system that cannot start: help and version must not need it.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));

    const Finished help = RunToEnd({QStringLiteral("--help")}, env);
    EXPECT_EQ(help.code, 0);
    EXPECT_TRUE(help.out.startsWith(QStringLiteral("usage: zemlix [FILE.ZMX]\n"))) << help.out.toStdString();
    EXPECT_EQ(help.err, QString());

    const Finished version = RunToEnd({QStringLiteral("--version")}, env);
    EXPECT_EQ(version.code, 0);
    EXPECT_EQ(version.out, QStringLiteral("zemlix %1\n").arg(QString::fromLatin1(kVersion)));

    const Finished wrong = RunToEnd({QStringLiteral("--bogus")}, Offscreen());
    EXPECT_EQ(wrong.code, 1);
    EXPECT_EQ(wrong.out, QString());
    EXPECT_TRUE(wrong.err.contains(QStringLiteral("zemlix: unknown option --bogus\n"))) << wrong.err.toStdString();
}

// The program runs from a copy outside its build folder, as an installed one:
// its ZEMLIX.ini goes to $XDG_CONFIG_HOME/zemlix, never beside the binary,
// though that folder is writable as every folder is for root. The loaded
// file shows in it as the last and first recent file.
TEST(DesktopProgram, InstalledStartsWithTheTemplateAndKeepsSettingsInTheConfigurationFolder) {
    QTemporaryDir dir;
    const QString bin = dir.filePath(QStringLiteral("bin"));
    ASSERT_TRUE(QDir().mkpath(bin));
    const QString program = bin + QStringLiteral("/zemlix");
    ASSERT_TRUE(QFile::copy(kProgram, program));
    ASSERT_TRUE(QFile::setPermissions(program, QFile::permissions(kProgram)));
    TemplateStore store;
    ResetNewTemplate(store.tmpl);
    const QString file = dir.filePath(QStringLiteral("SKLAD.ZMX"));
    ASSERT_TRUE(WriteTemplateFile(store, file.toStdString(), nullptr).ok);

    QProcess process;
    QProcessEnvironment env = Offscreen();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
    process.setProcessEnvironment(env);
    process.start(program, {file});
    ASSERT_TRUE(process.waitForStarted(30000));
    const QString ini = dir.filePath(QStringLiteral("config/zemlix/ZEMLIX.ini"));
    const QByteArray expected = file.toLocal8Bit() + "\r0\r0\r1\r0\r0\r0\r" + file.toLocal8Bit() + "\r";
    auto iniWritten = [&] {
        QFile in(ini);
        return in.open(QIODevice::ReadOnly) && in.readAll() == expected;
    };
    EXPECT_TRUE(QTest::qWaitFor(iniWritten, 30000)) << process.readAllStandardError().toStdString();
    EXPECT_EQ(process.state(), QProcess::Running);
    EXPECT_FALSE(QFile::exists(bin + QStringLiteral("/ZEMLIX.ini")));
    process.kill();
    process.waitForFinished();
}

}  // namespace
}  // namespace zemlix
