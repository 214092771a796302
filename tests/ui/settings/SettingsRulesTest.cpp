/*
 * Checks the settings rules that work without widgets: quoting in the setup snippets, the text of
 * feedback reports, stepping of a number setting, and the router that holds a requested tab. The
 * checks mainly compare returned values with exact text, but the link command is also run in a
 * real shell, where expansion actually happens. The router test is one sequence, in which each
 * count builds on the calls before it.
 */
#include <vector>

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include "ui/settings/AnalysisSettingRows.h"
#include "ui/settings/FeedbackReport.h"
#include "ui/settings/IntegrationSnippets.h"
#include "app/SettingsRouter.h"

namespace vantora {
namespace {

TEST(IntegrationSnippetsTest, PathsStayOneValueInEveryFormat) {
    const QString paths[] = {
        "/opt/Vantora/vantora",
        "/home/ann/My Apps/vantora",
        "/home/ann/a\"b\\c/vantora",
        "/home/ann/$(rm -rf ~)/`x`/vantora",
        "/home/ann/it's/$HOME/vantora",
        "/home/ann/line\nbreak/vantora",
    };
    for (const QString& path : paths) {
        SCOPED_TRACE(path.toStdString());
        QJsonParseError error;
        const auto json = QJsonDocument::fromJson(IntegrationSnippets::jsonConfig(path).toUtf8(),
                                                  &error);
        ASSERT_EQ(error.error, QJsonParseError::NoError);
        // Parsing the snippet back must give the very path, whatever had to be escaped on the way.
        EXPECT_EQ(json.object()["mcpServers"].toObject()["vantora"].toObject()["command"],
                  path);
        const QString toml = IntegrationSnippets::tomlConfig(path);
        // Two line breaks are allowed even for the path that contains one itself; written raw,
        // that one would be the third.
        EXPECT_EQ(toml.count('\n'), 2);
        EXPECT_TRUE(toml.startsWith("[mcp_servers.vantora]\ncommand = \""));
    }
    // Plain paths keep the double quotes people expect; expanding characters get single
    // quotes, with a single quote itself closed, escaped and reopened.
    EXPECT_EQ(IntegrationSnippets::claudeCodeCommand("/home/ann/My Apps/vantora"),
              "claude mcp add --scope user vantora -- \"/home/ann/My Apps/vantora\" --mcp");
    // The sudo lookup stays unquoted so that it vanishes from the command when it finds nothing,
    // leaving plain ln.
    EXPECT_EQ(IntegrationSnippets::linkCommand("/a/$(id)/v"),
              "$(command -v sudo) ln -sf '/a/$(id)/v' /usr/local/bin/vantora");
    EXPECT_EQ(IntegrationSnippets::shellWord("/a/it's/$x"), "'/a/it'\\''s/$x'");
    EXPECT_EQ(IntegrationSnippets::shellWord("/a/`b`"), "'/a/`b`'");
    EXPECT_EQ(IntegrationSnippets::shellWord("/a/b\\c"), "'/a/b\\c'");
}

// The link line works as written in a shell with sudo and in a root shell without one. It runs
// against stand-ins for sudo and ln that only note how they were called.
TEST(IntegrationSnippetsTest, TheLinkLineRunsWithAndWithoutSudo) {
    const QString path = "/opt/My Apps/$(id)/Vantora";
    const QString linked = "ln -sf " + path + " /usr/local/bin/vantora\n";
    for (const bool withSudo : {true, false}) {
        SCOPED_TRACE(withSudo ? "with sudo" : "without sudo");
        QTemporaryDir bin;
        ASSERT_TRUE(bin.isValid());
        QStringList tools = {"ln"};
        if (withSudo) {
            tools.append("sudo");
        }
        for (const QString& tool : tools) {
            QFile stub(bin.filePath(tool));
            ASSERT_TRUE(stub.open(QIODevice::WriteOnly));
            // The stub logs its own name, cut from $0, and its arguments to a file named calls in
            // its own folder. It uses only what the shell has built in, because no other tool is
            // on the PATH.
            stub.write("#!/bin/sh\necho \"${0##*/}\" \"$@\" >>\"${0%/*}/calls\"\n");
            stub.close();
            // A script has to be readable as well as executable, since the interpreter opens it.
            ASSERT_TRUE(stub.setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        }
        QProcessEnvironment environment;
        // With only the temporary folder on the PATH, the lookup finds the stub sudo or none, and
        // the real ln is out of reach.
        environment.insert("PATH", bin.path());
        QProcess shell;
        shell.setProcessEnvironment(environment);
        shell.start("/bin/sh", {"-c", IntegrationSnippets::linkCommand(path)});
        ASSERT_TRUE(shell.waitForFinished());
        EXPECT_EQ(shell.exitCode(), 0) << shell.readAllStandardError().toStdString();
        QFile calls(bin.filePath("calls"));
        ASSERT_TRUE(calls.open(QIODevice::ReadOnly));
        // The stub sudo does not run the command it is given, so there is one line in either case.
        // The $(id) in the path must arrive unexpanded.
        EXPECT_EQ(QString::fromUtf8(calls.readAll()), withSudo ? "sudo " + linked : linked);
    }
}

TEST(IntegrationSnippetsTest, ClientNamesArePlainShortAndListedOnce) {
    // Control and direction-override characters are dropped; a name with nothing left becomes "An
    // AI", and 80 characters are cut to 40.
    EXPECT_EQ(IntegrationSnippets::clientName("Claude\u0007 Code\u202e"), "Claude Code");
    EXPECT_EQ(IntegrationSnippets::clientName("\n\t"), "An AI");
    EXPECT_EQ(IntegrationSnippets::clientName(QString(80, 'x')).size(), 40);
    // Names are sorted and the repeated Cursor is listed once; from three names on, a comma
    // precedes the "and".
    EXPECT_EQ(IntegrationSnippets::connectedLine({{1, "Cursor"}, {2, "Codex"}, {3, "Cursor"}}),
              "Connected: Codex and Cursor");
    EXPECT_EQ(IntegrationSnippets::connectedLine({{1, "Cursor"}, {2, "Codex"}, {3, "Zed"}}),
              "Connected: Codex, Cursor, and Zed");
}

TEST(FeedbackReportTest, SubjectBodyAndMailLink) {
    // Runs of whitespace, line breaks included, shrink to one space and the ends are trimmed. In
    // the link, characters such as & and # must be encoded, or they would end the subject early.
    FeedbackReport report{FeedbackKind::Feature, "  a+b=c &\n\n d?e#f\t", "", {}};
    EXPECT_EQ(report.subject(), "[Feature request] a+b=c & d?e#f");
    EXPECT_EQ(report.mailtoURL("help@example.com")->toString(QUrl::FullyEncoded),
              "mailto:help@example.com?subject=%5BFeature%20request%5D%20a%2Bb%3Dc%20%26%20d%3Fe%"
              "23f&body=");
    // A blank summary falls back to the app's name in the subject. The details lose their outer
    // whitespace but keep the empty line inside, and the diagnostics follow below a dash.
    report = {FeedbackKind::Bug, " \n", "  first\n\nsecond é \n", {{"Vantora", "2.3 (140)"}}};
    EXPECT_EQ(report.subject(), "[Bug] Vantora");
    EXPECT_EQ(report.body(), QString::fromUtf8("first\n\nsecond é\n\n—\nVantora: 2.3 (140)"));
    EXPECT_TRUE(report.mailtoURL("a@b.c")->toString(QUrl::FullyEncoded).contains("%C3%A9"));
    EXPECT_FALSE(report.isBlank());
    // Diagnostics alone do not make a report worth sending: it is blank when summary and details
    // are both only whitespace.
    EXPECT_TRUE((FeedbackReport{FeedbackKind::Bug, " ", "\n", {{"k", "v"}}}).isBlank());
    EXPECT_EQ(report.pasteboardText("a@b.c").section('\n', 0, 1), "To: a@b.c\nSubject: [Bug] Vantora");
}

TEST(FeedbackReportTest, ReportsAreEqualWhenTheyReadTheSame) {
    const FeedbackReport base{FeedbackKind::Bug, "s", "d", {{"a", "b=c"}, {"k", "v"}}};
    struct Case {
        const char* name;
        FeedbackReport other;
        bool equal;
    };
    // Joined by an equals sign, both splits of the first pair read a=b=c, so they count as equal.
    // Otherwise the comparison is strict: a trailing space in the summary or a changed order of
    // diagnostics makes a difference.
    const std::vector<Case> cases{
        {"the same", base, true},
        {"a pair split elsewhere but written alike",
         {FeedbackKind::Bug, "s", "d", {{"a=b", "c"}, {"k", "v"}}}, true},
        {"another kind", {FeedbackKind::Feature, "s", "d", base.diagnostics}, false},
        {"another summary", {FeedbackKind::Bug, "s ", "d", base.diagnostics}, false},
        {"other details", {FeedbackKind::Bug, "s", "D", base.diagnostics}, false},
        {"the diagnostics in another order",
         {FeedbackKind::Bug, "s", "d", {{"k", "v"}, {"a", "b=c"}}}, false},
        {"one diagnostic fewer", {FeedbackKind::Bug, "s", "d", {{"a", "b=c"}}}, false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        EXPECT_EQ(base == test.other, test.equal);
        EXPECT_EQ(test.other == base, test.equal);
    }
}

TEST(AnalysisSettingRowTest, SteppingFromAnyStoredValueLandsInRange) {
    const AnalysisSettingRow count = AnalysisSettingRow::all().first();
    ASSERT_EQ(count.key, "settings.count");
    EXPECT_EQ(count.stepped(30, 1), 35);
    EXPECT_EQ(count.stepped(60, 1), 60);
    EXPECT_EQ(count.stepped(10, -1), 10);
    // The result is clamped after the step: 500 lands on 60 rather than 495, and 3 + 5 = 8 is
    // raised to 10.
    EXPECT_EQ(count.stepped(500, -1), 60);
    EXPECT_EQ(count.stepped(3, 1), 10);
}

TEST(SettingsRouterTest, TellsOncePerRealChange) {
    SettingsRouter router;
    int told = 0;
    QObject::connect(&router, &SettingsRouter::changed, [&told] { ++told; });
    // The router starts empty, so clearing it changes nothing and tells nobody.
    router.setTab(std::nullopt);
    EXPECT_EQ(told, 0);
    router.setTab(SettingsTab::integrations);
    router.setTab(SettingsTab::integrations);
    EXPECT_EQ(told, 1);
    // Taking the tab also clears it, which is a change and brings the count to two; the second
    // take finds nothing and stays silent.
    EXPECT_EQ(router.take(), SettingsTab::integrations);
    EXPECT_EQ(router.take(), std::nullopt);
    EXPECT_EQ(told, 2);
    EXPECT_EQ(SettingsRouter::fromRawValue("appStoreConnect"), SettingsTab::appStoreConnect);
    EXPECT_EQ(SettingsRouter::fromRawValue("Account"), std::nullopt);
}

} // namespace
} // namespace vantora
