// The host dialog through the library's operations: creation in its own window or the caller's,
// one host at a time, the port bar's states, the start-up options, the settings file, the Storage
// Card folder, the keys it swallows and its picture.
#include "SimTestSupport.h"

#include "framework/FxStrings.h"
#include "framework/FxSystemUtil.h"
#include "framework/qt/CFxButton.h"
#include "framework/qt/FxQtText.h"
#include "platform/CodePage.h"
#include "simulator/host/SimHostOptions.h"
#include "testing/FullDisk.h"
#include "testing/ScopedCodePage.h"
#include "testing/SystemLanguage.h"
#include "testing/qt/MessageBoxAnswerer.h"
#include "testing/qt/ScreenShot.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QFileDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>

namespace kq {
namespace {

using testing::ShownMessage;

class SimHostTest : public ::testing::Test, protected testing::SimLibraryFixture {
protected:
    void TearDown() override {
        library->SimExit();
        platform::setAnsiCodePage(0);
    }
    static std::string text(QComboBox* box) { return box->currentText().toStdString(); }
    // How far the window's outer frame reaches past the panel's right and bottom edges.
    static QPoint margins(QWidget& window, QWidget& panel) {
        const QRect outer = window.isWindow() ? window.frameGeometry()
                                              : QRect(window.mapToGlobal(QPoint(0, 0)), window.size());
        const QRect p(panel.mapToGlobal(QPoint(0, 0)), panel.size());
        return {outer.right() - p.right(), outer.bottom() - p.bottom()};
    }
    // A top-level window's frame is the platform's, and may settle after the window was fitted:
    // the margins hold within the frame's thickness.
    static void expectMargins(QWidget& window, QWidget& panel, QPoint expected) {
        const QPoint m = margins(window, panel);
        const int frameX = window.frameGeometry().width() - window.width();
        const int frameY = window.frameGeometry().height() - window.height();
        EXPECT_LE(std::abs(m.x() - expected.x()), frameX) << m.x();
        EXPECT_LE(std::abs(m.y() - expected.y()), frameY) << m.y();
    }
};

TEST_F(SimHostTest, FreshInstallationShowsTheDefaults) {
    CSimHostDlg& h = create(0);
    EXPECT_EQ(library->IsSimulatorActive(), 1);
    EXPECT_EQ(text(h.m_port), "COM1");
    EXPECT_EQ(text(h.m_baud), "9600");
    EXPECT_EQ(text(h.m_parity), "NoParity");
    EXPECT_EQ(text(h.m_dataBits), "8");
    EXPECT_EQ(h.m_port->count(), 256);
    EXPECT_EQ(h.m_baud->count(), 10);
    EXPECT_EQ(h.m_folderText->text().toStdString(), DefaultStorageFolder());
    EXPECT_EQ(h.engine().files.storageFolder, DefaultStorageFolder());
    for (const char* folder : {"/Storage Card", "/Windows", "/Flash Disk"})
        EXPECT_TRUE(std::filesystem::is_directory(GetSimulatorDataPath() + folder)) << folder;
    EXPECT_EQ(h.m_openClose->text(), "Open");
    EXPECT_TRUE(h.m_port->isEnabled());
    EXPECT_FALSE(h.m_virtual->isChecked());
    EXPECT_FALSE(h.panel().isVisible());
    EXPECT_FALSE(h.m_apPublish->isVisible());
    EXPECT_FALSE(h.m_app->isVisible());
    EXPECT_EQ(h.engine().geometry(), QRect(7, h.m_folderText->geometry().bottom() + 8, 800, 480));
    EXPECT_EQ(h.engine().drawing.initialized, 1);
    EXPECT_EQ(h.engine().hostWindow, &h);
    // The hidden panel's top edge cuts the window just below the engine.
    QWidget* window = library->recordedWindow();
    EXPECT_EQ(window->windowTitle(), "Lumiscreen Simulator v2.00");
    expectMargins(*window, h.panel(), {10, 2 - h.panel().height()});
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(SimHostTest, TheDeveloperButtonsWorkWithTheDeveloperSwitchAndDoNothingWithout) {
    namespace fs = std::filesystem;
    CSimHostDlg& h = create(0);
    const fs::path config = fs::path(FxDebugMarkerPath()).parent_path();
    testing::TempDir work;
    fs::create_directories(config);
    testing::writeFile(config / "panel-developer.ini",
                       "[paths]\nrelease_root=" + (work / "release").string() +
                           "\nbuild_folder=" + (work / "build").string() + "\n");
    work.write("build/libZorvSim.so", "sim");
    work.write("build/libZorvWin.so", "win");
    testing::MessageBoxAnswerer boxes(QMessageBox::No);

    // Switch off: hidden, and a click that reaches them all the same does nothing.
    h.m_apPublish->click();
    h.m_app->click();
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_FALSE(fs::exists(work / "release"));

    work.write("marker", "");
    DebugMarker on((work / "marker").string());
    h.engine().developer = std::make_unique<CQlwDeveloper>(&on);
    h.ShowDeveloperButtons();
    EXPECT_TRUE(h.m_apPublish->isVisibleTo(&h));
    EXPECT_TRUE(h.m_app->isVisibleTo(&h));
    // APP stages the simulator's libraries, and asks before it replaces them.
    const fs::path staged = work / "release" / "Simulator 0_0_0_0";
    h.m_app->click();
    EXPECT_EQ(testing::readFile(staged / "libZorvSim.so"), "sim");
    EXPECT_EQ(testing::readFile(staged / "libZorvWin.so"), "win");
    h.m_app->click();
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.shown[0], ": Simulator staged in " + staged.string());
    EXPECT_EQ(boxes.shown[1], ": 이미 존재합니다. 지우고 다시 만들까요? \r\n\r\n" + staged.string());
    // 1002 runs the panel's release tool, which stops at its first missing build output.
    h.m_apPublish->click();
    ASSERT_EQ(boxes.shown.size(), 3u);
    EXPECT_EQ(boxes.shown[2], ": Error 01");
    EXPECT_TRUE(fs::is_directory(work / "release" / "Lumiscreen 인스톨 0_0_0_0"));
    h.engine().developer = std::make_unique<CQlwDeveloper>(); // the switch above ends with the test
}

// What the desktop is asked to open, instead of a file manager.
class OpenedUrls : public QObject {
    Q_OBJECT
public:
    OpenedUrls() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open"); }
    ~OpenedUrls() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
    std::vector<QUrl> urls;

public slots:
    void open(const QUrl& url) { urls.push_back(url); }
};

// The release folder's name holds Korean words: the folder the tool offers to open, and the one its
// question names, are the folder it made.
TEST_F(SimHostTest, TheReleaseToolOffersTheFolderItMade) {
    namespace fs = std::filesystem;
    CSimHostDlg& h = create(0);
    const fs::path config = fs::path(FxDebugMarkerPath()).parent_path();
    testing::TempDir work;
    const fs::path root = work / "배포";
    fs::create_directories(config);
    testing::writeFile(config / "panel-developer.ini", "[paths]\nrelease_root=" + root.string() +
                                                           "\nbuild_folder=" + (work / "build").string() +
                                                           "\n");
    for (const char* name : {"__sample__.bmp", "__sample__.wav", "LumiLauncher.exe", "LumiPanel.exe",
                             "demo_sample1.bmp", "demo_sample2.bmp"})
        work.write(std::string("build/") + name, name);
    work.write("marker", "");
    DebugMarker on((work / "marker").string());
    h.engine().developer = std::make_unique<CQlwDeveloper>(&on);
    h.ShowDeveloperButtons();
    testing::MessageBoxAnswerer boxes(QMessageBox::Yes);
    OpenedUrls desktop;

    const fs::path release = root / "Lumiscreen 인스톨 0_0_0_0";
    h.m_apPublish->click();
    EXPECT_TRUE(fs::is_regular_file(release / "Lumiscreen0_0_0_0.dat"));
    ASSERT_EQ(desktop.urls.size(), 1u);
    EXPECT_EQ(desktop.urls[0].toLocalFile().toStdString(), release.string());
    h.m_apPublish->click(); // again: the question names the folder that exists
    ASSERT_EQ(boxes.shown.size(), 3u);
    EXPECT_EQ(boxes.shown[1], ": 이미 존재합니다. 지우고 다시 만들까요? \r\n\r\n" + release.string());
    h.engine().developer = std::make_unique<CQlwDeveloper>(); // the switch above ends with the test
}

TEST_F(SimHostTest, VirtualModeChecksTheBoxAndShowsThePanelAfterTheFirstTick) {
    ASSERT_EQ(library->CreateSimulator(nullptr, 1), 1);
    EXPECT_FALSE(host()->m_virtual->isChecked()); // the start-up options wait for the timer
    ASSERT_TRUE(testing::settle(host()));
    CSimHostDlg& h = *host();
    EXPECT_TRUE(h.m_virtual->isChecked());
    EXPECT_TRUE(h.panel().isVisible());
    EXPECT_FALSE(h.m_port->isEnabled());
    EXPECT_FALSE(h.m_openClose->isEnabled());
    EXPECT_TRUE(h.m_virtual->isEnabled());
    QWidget* window = library->recordedWindow();
    expectMargins(*window, h.panel(), {10, 10});
    // Exit is anchored to the right edge and the folder line reaches it.
    EXPECT_EQ(h.m_exit->x() + h.m_exit->width(), h.width() - 12);
    EXPECT_EQ(h.m_folderText->geometry().right(), h.m_exit->geometry().right());

    // Leaving virtual mode hides the panel and shrinks the window again.
    QTest::mouseClick(h.m_virtual, Qt::LeftButton, {}, QPoint(5, h.m_virtual->height() / 2));
    EXPECT_FALSE(h.m_virtual->isChecked());
    EXPECT_FALSE(h.panel().isVisible());
    EXPECT_TRUE(h.m_openClose->isEnabled());
    expectMargins(*window, h.panel(), {10, 2 - h.panel().height()});
}

TEST_F(SimHostTest, OneHostAtATime) {
    create(0);
    EXPECT_EQ(library->CreateSimulator(nullptr, 0), 0);
    EXPECT_EQ(messages.shown,
              (std::vector<ShownMessage>{{"Simulator Window Already Running !", "Lumiscreen Simulator"}}));
    EXPECT_EQ(library->SimExit(), 1);
    EXPECT_EQ(library->IsSimulatorActive(), 0);
    EXPECT_EQ(library->currentHost(), nullptr);
    EXPECT_EQ(library->SimExit(), 0); // nothing left to destroy
    EXPECT_EQ(library->CreateSimulator(nullptr, 0), 1);
    EXPECT_EQ(library->IsSimulatorActive(), 1);
}

TEST_F(SimHostTest, ClosingTheWindowEndsTheHost) {
    CSimHostDlg& h = create(0);
    // Exit asks the window to close; the container goes with its host.
    QPointer<QWidget> window = library->recordedWindow();
    QTest::mouseClick(h.m_exit, Qt::LeftButton);
    EXPECT_TRUE(testing::waitFor([&] { return window.isNull(); }));
    EXPECT_EQ(library->IsSimulatorActive(), 0);
    EXPECT_EQ(library->SimExit(), 0);
}

TEST_F(SimHostTest, AParentThatIsNoWindowIsRefused) {
    int notAWidget = 0;
    EXPECT_EQ(library->CreateSimulator(reinterpret_cast<QWidget*>(&notAWidget), 0), 0);
    EXPECT_EQ(messages.shown, (std::vector<ShownMessage>{{"Invalid Parent Window", ""}}));
    EXPECT_EQ(library->IsSimulatorActive(), 0);
    EXPECT_EQ(library->recordedWindow(), nullptr);
}

TEST_F(SimHostTest, TheCallersWindowIsFittedAndClosedButNotDeleted) {
    // A window inside the caller's own, so that no window manager's frame enters the sizes.
    QWidget top;
    top.resize(1000, 800);
    top.show();
    QWidget own(&top);
    own.resize(200, 100);
    ASSERT_EQ(library->CreateSimulator(&own, 1), 1);
    ASSERT_TRUE(testing::settle(host()));
    CSimHostDlg* h = host();
    EXPECT_EQ(h->parentWidget(), &own);
    EXPECT_EQ(margins(own, h->panel()), QPoint(10, 10));
    EXPECT_TRUE(own.isVisible());

    EXPECT_EQ(library->SimExit(), 1);
    EXPECT_EQ(library->IsSimulatorActive(), 0);
    EXPECT_FALSE(own.isVisible());
    EXPECT_TRUE(own.findChildren<CSimHostDlg*>().isEmpty());

    // The Exit button's close request closes the caller's window, and the host with it.
    ASSERT_EQ(library->CreateSimulator(&own, 0), 1);
    ASSERT_TRUE(testing::settle(host()));
    QTest::mouseClick(host()->m_exit, Qt::LeftButton);
    EXPECT_TRUE(testing::waitFor([&] { return library->IsSimulatorActive() == 0; }));
    EXPECT_FALSE(own.isVisible());
}

TEST_F(SimHostTest, PortCallsWithoutAHostDoNothing) {
    library->SimOpenPort(3, 19200);
    library->SimClosePort();
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(library->IsSimulatorActive(), 0);
    create(0);
    library->SimExit();
    library->SimOpenPort(3, 19200);
    library->SimClosePort();
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(SimHostTest, SimOpenPortSelectsThePortAndRateBeforeOpening) {
    CSimHostDlg& h = create(0);
    library->SimOpenPort(3, 19200);
    EXPECT_EQ(text(h.m_port), "COM3");
    EXPECT_EQ(text(h.m_baud), "19200");
    // No third port exists in the test's home: the error names it and the port stays closed.
    EXPECT_EQ(messages.shown, (std::vector<ShownMessage>{{"Cannot open COM3 port.", "Communication Error"}}));
    EXPECT_FALSE(h.IsPortOpen());
    EXPECT_EQ(h.m_openClose->text(), "Open");

    // Port 0 keeps the stored choice; a rate the list does not hold keeps the selection.
    library->SimOpenPort(0, 2400);
    EXPECT_EQ(text(h.m_port), "COM3");
    EXPECT_EQ(text(h.m_baud), "19200");
    library->SimOpenPort(4, 1200);
    EXPECT_EQ(text(h.m_port), "COM4");
    EXPECT_EQ(text(h.m_baud), "19200");
    EXPECT_EQ(library->options().GetString(kOptBaud), "19200"); // read back from the box when opening
    EXPECT_EQ(messages.shown.back().text, "Cannot open COM4 port.");
    // Nothing is saved before the host closes.
    EXPECT_FALSE(std::filesystem::exists(GetHostSettingsPath()));
}

TEST_F(SimHostTest, SettingsAreSavedWhenTheHostClosesAndReadBackByTheNext) {
    CSimHostDlg& h = create(0);
    h.m_port->setCurrentText("COM12");
    h.m_baud->setCurrentText("57600");
    library->options().SetString(kOptDataBits, "7"); // the hidden boxes show, never set, their values
    h.panel().SetTxText("Clear;\r\nLine 0,0,10,10;\r\n");
    library->SimExit();
    ASSERT_TRUE(std::filesystem::exists(GetHostSettingsPath()));

    // A fresh library (a new process) starts from the file.
    library = std::make_unique<CSimLibrary>(&messages, &shell);
    CSimHostDlg& next = create(0);
    EXPECT_EQ(text(next.m_port), "COM12");
    EXPECT_EQ(text(next.m_baud), "57600");
    EXPECT_EQ(text(next.m_dataBits), "7");
    EXPECT_EQ(text(next.m_parity), "NoParity");
    EXPECT_EQ(next.panel().TxText(), "Clear;\r\nLine 0,0,10,10;\r\n");

    CFxAssignGroup file;
    ASSERT_TRUE(file.LoadFromFile(GetHostSettingsPath(), false));
    EXPECT_EQ(file.GetString(kOptPort), "COM12");
    EXPECT_EQ(file.GetString(kOptStorageFolder), DefaultStorageFolder());
}

// Settings that cannot be written when the host closes: the old file stays and the user is told,
// once, with the file and the reason.
TEST_F(SimHostTest, SettingsThatCannotBeSavedAreReportedWhenTheHostCloses) {
    testing::FullDisk disk;
    setenv("XDG_DATA_HOME", disk.folder().c_str(), 1);
    create(0).m_port->setCurrentText("COM12");
    library->SimExit();
    const std::string path = GetHostSettingsPath();
    const std::string before = testing::readFile(path);
    library = std::make_unique<CSimLibrary>(&messages, &shell);
    create(0).m_port->setCurrentText("COM3");
    messages.shown.clear();
    disk.fill();
    library->SimExit();
    disk.free();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, disk.saveErrorText(path));
    EXPECT_EQ(messages.shown[0].caption, "Error");
    EXPECT_EQ(testing::readFile(path), before);
}

TEST_F(SimHostTest, ADamagedSettingsFileLeavesTheDefaults) {
    CFxAssignGroup good;
    good.SetString(kOptPort, "COM9");
    CRevolver image;
    ASSERT_TRUE(good.ToRevolver(image));
    std::string bytes = image.ToBytes();
    bytes += std::string("\x08\x00", 2); // a variable without a name
    std::filesystem::create_directories(GetSimulatorDataPath());
    testing::writeFile(GetHostSettingsPath(), bytes);
    CSimHostDlg& h = create(0);
    EXPECT_EQ(text(h.m_port), "COM1");
    EXPECT_EQ(text(h.m_baud), "9600");
}

TEST_F(SimHostTest, StartupKeysApplyAtTheFirstTick) {
    ASSERT_EQ(library->CreateSimulator(nullptr, 0), 1);
    ParseSimulatorOptionString("port=5&baudrate=38400&virtual=TRUE&openport=true", host()->startupOptions());
    ASSERT_TRUE(testing::settle(host()));
    CSimHostDlg& h = *host();
    EXPECT_EQ(text(h.m_port), "COM5");
    EXPECT_EQ(text(h.m_baud), "38400");
    EXPECT_TRUE(h.m_virtual->isChecked());
    EXPECT_EQ(messages.shown, (std::vector<ShownMessage>{{"Cannot open COM5 port.", "Communication Error"}}));
}

TEST_F(SimHostTest, ChoosingTheStorageFolder) {
    CSimHostDlg& h = create(0);
    shell.answer = std::nullopt;
    QTest::mouseClick(h.m_reset, Qt::LeftButton);
    EXPECT_EQ(h.engine().files.storageFolder, DefaultStorageFolder());
    ASSERT_EQ(shell.asked.size(), 1u);
    EXPECT_EQ(shell.asked[0].substr(0, 38), "Specify Virtual 'Storage Card' Folder|");

    const std::string chosen = (home.root() / "card" / "inner").string();
    shell.answer = chosen;
    QTest::mouseClick(h.m_reset, Qt::LeftButton);
    EXPECT_EQ(h.engine().files.storageFolder, chosen);
    EXPECT_EQ(h.m_folderText->text().toStdString(), chosen);
    EXPECT_TRUE(std::filesystem::is_directory(chosen));
    QTest::mouseClick(h.m_explore, Qt::LeftButton);
    EXPECT_EQ(shell.opened, (std::vector<std::string>{chosen}));
    EXPECT_FALSE(std::filesystem::exists(GetHostSettingsPath()));
    library->SimExit();
    CFxAssignGroup file;
    ASSERT_TRUE(file.LoadFromFile(GetHostSettingsPath(), false));
    EXPECT_EQ(file.GetString(kOptStorageFolder), chosen);
}

// A folder with a Korean name, as the folder browser gives it in the disk's form: the engine writes
// into that very folder, not into one named by the code page's bytes, and the folder line and
// Explore name it.
TEST_F(SimHostTest, AKoreanStorageFolderIsTheOneTheEngineWritesIn) {
    platform::setAnsiCodePage(949);
    CSimHostDlg& h = create(1);
    const std::filesystem::path folder = home.root() / "card" / "패널카드";
    shell.answer = folder.string();
    QTest::mouseClick(h.m_reset, Qt::LeftButton);
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    EXPECT_EQ(h.m_folderText->text(), QString::fromStdString(folder.string()));
    testing::saveScreen(h, "simulator_host_korean_card");
    QTest::mouseClick(h.m_explore, Qt::LeftButton);
    EXPECT_EQ(shell.opened, (std::vector<std::string>{folder.string()}));

    h.panel().SetTxText(platform::fromUtf8(949, "fcreate 'card.txt','hello';fcreate '한글파일.txt','hi';"));
    QTest::mouseClick(h.panel().m_send, Qt::LeftButton);
    EXPECT_TRUE(testing::waitFor([&] { return std::filesystem::exists(folder / "한글파일.txt"); }));
    EXPECT_EQ(testing::readFile(folder / "card.txt"), "hello");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.parent_path()),
                            std::filesystem::directory_iterator()),
              1);
}

// A chosen folder whose name the code page lacks (an accented letter under 949) passes from the
// dialog to the stored option, the engine and Explore as the disk names it: no folder "caf?" is
// made beside it.
TEST_F(SimHostTest, AFolderTheCodePageLacksIsKeptAsTheDiskNamesIt) {
    platform::setAnsiCodePage(949);
    CSimHostDlg& h = create(0);
    const std::filesystem::path folder = home.root() / "card" / "café";
    std::filesystem::create_directories(folder);
    shell.answer = folder.string();
    QTest::mouseClick(h.m_reset, Qt::LeftButton);
    ASSERT_EQ(shell.asked.size(), 1u);
    EXPECT_EQ(shell.asked[0],
              "Specify Virtual 'Storage Card' Folder|" + FxGetParentFolder(FxGetModulePath()));
    EXPECT_EQ(h.engine().files.storageFolder, folder.string());
    EXPECT_EQ(GetStorageFolderOption(library->options()), folder.string());
    QTest::mouseClick(h.m_explore, Qt::LeftButton);
    EXPECT_EQ(shell.opened, (std::vector<std::string>{folder.string()}));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.parent_path()),
                            std::filesystem::directory_iterator()),
              1);
    library->SimExit();
    CFxAssignGroup file;
    ASSERT_TRUE(file.LoadFromFile(GetHostSettingsPath(), false));
    EXPECT_EQ(file.GetString(kOptStorageFolder), folder.string());
}

// The desktop's own folder browser and file manager take and give a folder as the disk names it,
// whatever the code page.
TEST_F(SimHostTest, TheDesktopShellKeepsAFolderAsTheDiskNamesIt) {
    const testing::ScopedCodePage korean(949);
    const std::filesystem::path folder = home.root() / "café";
    std::filesystem::create_directories(folder);
    SimDesktopShell desktop;
    OpenedUrls opened;
    desktop.OpenFolder(folder.string());
    ASSERT_EQ(opened.urls.size(), 1u);
    EXPECT_EQ(opened.urls[0].toLocalFile().toStdString(), folder.string());

    // The browser opens at the folder given it; accepting it at once chooses that folder. A folder
    // that does not exist is refused with a box, and the browser is then cancelled.
    testing::MessageBoxAnswerer refusals;
    QTimer answer;
    bool accepted = false;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        if (QDialog* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
            if (accepted) {
                dialog->reject();
                return;
            }
            accepted = true;
            dialog->accept(); // as OK does
        }
    });
    answer.start(20);
    EXPECT_EQ(desktop.BrowseForFolder(nullptr, "Specify Virtual 'Storage Card' Folder", folder.string()),
              folder.string());
    EXPECT_TRUE(refusals.shown.empty());
}

// The box of a failed save names the settings file as it lies on the disk, and gives the reason
// whole as the system words it in the user's language.
TEST_F(SimHostTest, TheSaveFailureBoxShowsAKoreanPathAsItIs) {
    platform::setAnsiCodePage(949);
    const testing::ScopedSystemLanguage language("ko");
    ASSERT_TRUE(language.translates(EISDIR));
    setenv("XDG_DATA_HOME", (home.root() / "자료").c_str(), 1);
    create(0);
    std::filesystem::create_directories(GetHostSettingsPath()); // a folder where the file goes
    library->SimExit();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(FxToQString(messages.shown[0].text).toStdString(),
              "File Save Error :" + GetHostSettingsPath() + "\r\n" +
                  testing::ScopedSystemLanguage::reason(EISDIR));
}

TEST_F(SimHostTest, EscAndEnterDoNothing) {
    CSimHostDlg& h = create(0);
    h.m_openClose->setFocus();
    int clicks = 0;
    QObject::connect(h.m_openClose, &QPushButton::clicked, [&] { ++clicks; });
    for (Qt::Key key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter}) {
        QTest::keyClick(h.m_openClose, key);
        QTest::keyClick(&h, key);
    }
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(h.isVisible());
    EXPECT_EQ(library->IsSimulatorActive(), 1);
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(SimHostTest, BackgroundFramesAndTheEngineBorder) {
    CSimHostDlg& h = create(0);
    const QImage picture = testing::renderWidget(h);
    testing::saveScreen(picture, "simulator_host");
    const QRect e = h.engine().geometry();
    EXPECT_EQ(picture.pixelColor(0, 0), QColor(255, 255, 255));
    EXPECT_EQ(picture.pixelColor(h.width() - 1, h.height() - 1), QColor(136, 136, 136));
    EXPECT_EQ(picture.pixelColor(1, 1), QColor(241, 241, 241));
    EXPECT_EQ(picture.pixelColor(h.width() - 2, h.height() - 2), QColor(182, 182, 182));
    EXPECT_EQ(picture.pixelColor(e.left() - 1, e.top() + 100), QColor(170, 170, 170));
    EXPECT_EQ(picture.pixelColor(e.right() + 1, e.top() + 100), QColor(170, 170, 170));
    EXPECT_EQ(picture.pixelColor(e.left() + 100, e.bottom() + 1), QColor(170, 170, 170));
    EXPECT_EQ(picture.pixelColor(e.left() - 3, e.top() + 100), QColor(228, 228, 228));
    // The engine's white panel fills its 800 x 480.
    EXPECT_EQ(testing::countPixels(picture, Qt::white, e), 800 * 480);
}

} // namespace
} // namespace kq

#include "SimHostWindowTest.moc"
