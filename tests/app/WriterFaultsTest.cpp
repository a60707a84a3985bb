// Every command that writes a file, run through the window against the faults a disk shows.
#include "app/LabeledEdit.h"
#include "base/Messages.h"
#include "grid/FileList.h"
#include "grid/USGrid.h"
#include "pages/EditBytes.h"
#include "pages/JpegTestPictures.h"
#include "support/FileAttributes.h"
#include "support/FileSizeLimit.h"
#include "support/FormFixture.h"

#include <QAction>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

namespace qorvel::testing {
namespace {

namespace fs = std::filesystem;

// A fresh disk and window for one cell. The application folder is a folder of its own, so that a
// fault may remove it or put a file in its place; the entry is a JPEG picture outside it.
struct Scene {
    TemporaryFolder root;
    FakeServices services;
    std::unique_ptr<TForm1> form;
    std::string application = root.file("app");
    // Where the writers that ask for a name are told to write.
    std::string chosenFolder = root.file("out");

    Scene() {
        root.write("app/pattern.txt", twoPatterns());
        root.write("app/qorvel.i2", allOptionsOnSettings());
        root.write("app/tmp.jpg", makeJpeg({}));
        fs::create_directory(chosenFolder);
        form = std::make_unique<TForm1>(services, application);
        const std::string picture = root.write("pics/cat.jpg", makeJpeg({.width = 640}));
        AppendEntry(form->USGrid->grid(), form->FileCount, picture, "cat.jpg");
        form->CurrentRow = 1;
    }
    void choose(const std::string& path) { services.saveAnswers.push_back(path); }
};

struct Writer {
    const char* name;
    // The name in the application folder of a writer whose file is fixed; empty for one that
    // writes where the user chose.
    std::string fixedName;
    std::function<void(Scene&, const std::string& path)> run;
    // The gallery writes its thumbnails into the folder "Thumb" beside the page before the page.
    bool thumbnailsFirst = false;
    // Writes new files of other names beside the page (which a folder may refuse).
    bool makesFilesBeside = false;
    // The error of a write that fails part-way.
    std::string (*writeError)() = streamWriteMessage;
};

// A writer that asks for a name: the dialog answers the path, then the action runs.
std::function<void(Scene&, const std::string&)> afterChoosing(QAction* TForm1::*action) {
    return [action](Scene& s, const std::string& path) {
        s.choose(path);
        (s.form.get()->*action)->trigger();
    };
}

const std::vector<Writer>& writers() {
    static const std::vector<Writer> table = {
        {"settings at close", "qorvel.i2", [](Scene& s, const std::string&) { s.form->close(); }},
        {"working list", "qorvel.ini", [](Scene& s, const std::string&) { s.form->N4->trigger(); }},
        {"scratch picture", "tmp.jpg",
         [](Scene& s, const std::string&) {
             showBytes(*s.form->LabeledEdit1, s.root.file("pics/cat.jpg"));
             s.form->LabeledEdit2->edit()->setText("30");
             s.form->Button1->click();
         }},
        {"favourite list", "", afterChoosing(&TForm1::N9)},
        {"list page", "", afterChoosing(&TForm1::html1)},
        {"framed pages", "", afterChoosing(&TForm1::htmlFrame1), false, true},
        {"thumbnail gallery", "", afterChoosing(&TForm1::html3), true},
        {"picture gallery", "", afterChoosing(&TForm1::html4)},
        {"scratch picture copy", "",
         [](Scene& s, const std::string& path) {
             s.choose(path);
             s.form->Button2->click();
         }},
        {"source save", "",
         [](Scene& s, const std::string& path) {
             showBytes(*s.form->LabeledEdit3, path);
             s.form->RichEdit1->setPlainText("<HTML>\nthe edited source\n</HTML>");
             s.form->BitBtn1->click();
         },
         false, false, textBoxWriteMessage},
    };
    return table;
}

const std::string oldBytes = "the old content\r\n";

// A fault set up in the writer's folder. A fault of the folder meets the writer's first write; a
// fault of the chosen name meets only the write of that name.
struct Fault {
    const char* name;
    bool ofTheFolder;
    // Prepares the disk and returns the path the writer is given.
    std::function<std::string(const std::string& folder, const std::string& name,
                              const std::string& firstWrite)>
        prepare;
    std::function<std::string(const Writer& writer, const std::string& failingWrite)> message;
    // What must be as it was after the failure.
    std::function<void(const std::string& folder, const std::string& name,
                       const std::string& failingWrite)>
        expectKept;
    bool diskFills = false;
    // Only a name the user chooses can be made this way.
    bool chosenNameOnly = false;
};

std::string createError(const Writer&, const std::string& failingWrite) {
    return fileCreateMessage(failingWrite);
}

const std::vector<Fault>& faults() {
    static const std::vector<Fault> table = {
        {"missing folder", true,
         [](const std::string& folder, const std::string& name, const std::string&) {
             fs::remove_all(folder);
             return folder + "/" + name;
         },
         createError,
         [](const std::string& folder, const std::string&, const std::string&) {
             EXPECT_FALSE(fs::exists(folder));
         }},
        {"file in the folder's place", true,
         [](const std::string& folder, const std::string& name, const std::string&) {
             fs::remove_all(folder);
             std::ofstream(folder, std::ios::binary) << oldBytes;
             return folder + "/" + name;
         },
         createError,
         [](const std::string& folder, const std::string&, const std::string&) {
             EXPECT_EQ(readBytes(folder), oldBytes);
         }},
        // No file of the name can exist, so there is no old file to keep. The fixed names of the
        // application folder are short: this cell is left out for them.
        {"name longer than 255 bytes", false,
         [](const std::string& folder, const std::string&, const std::string&) {
             return folder + "/" + std::string(256, 'n');
         },
         createError,
         [](const std::string& folder, const std::string&, const std::string&) {
             EXPECT_TRUE(fs::is_directory(folder));
         },
         false, true},
        {"disk full part-way", true,
         [](const std::string& folder, const std::string& name, const std::string& firstWrite) {
             fs::create_directories(fs::path(firstWrite).parent_path());
             std::ofstream(firstWrite, std::ios::binary) << oldBytes;
             return folder + "/" + name;
         },
         [](const Writer& writer, const std::string&) { return writer.writeError(); },
         [](const std::string&, const std::string&, const std::string& failingWrite) {
             EXPECT_EQ(readBytes(failingWrite), oldBytes);
         },
         true},
        // A name that is a pipe no program reads (the page, or the gallery's first thumbnail):
        // refused at once, instead of waiting for a reader with the window frozen.
        {"pipe without a reader", true,
         [](const std::string& folder, const std::string& name, const std::string& firstWrite) {
             fs::create_directories(fs::path(firstWrite).parent_path());
             fs::remove(firstWrite);
             EXPECT_EQ(::mkfifo(firstWrite.c_str(), 0644), 0);
             return folder + "/" + name;
         },
         createError,
         [](const std::string&, const std::string&, const std::string& failingWrite) {
             EXPECT_TRUE(fs::is_fifo(failingWrite));
         }},
        // A link whose target lies in a missing folder (a drive not mounted): the write fails
        // and the link stays as it was, pointing where it did; nothing is made in its place.
        {"link into a missing folder", false,
         [](const std::string& folder, const std::string& name, const std::string&) {
             const std::string link = folder + "/" + name;
             fs::remove(link);
             fs::create_symlink("gone/" + name, link);
             return link;
         },
         createError,
         [](const std::string& folder, const std::string& name, const std::string&) {
             const std::string link = folder + "/" + name;
             EXPECT_TRUE(fs::is_symlink(fs::symlink_status(link)));
             std::error_code error;
             EXPECT_EQ(fs::read_symlink(link, error), "gone/" + name);
             EXPECT_FALSE(fs::exists(folder + "/gone"));
         }},
    };
    return table;
}

TEST(WriterFaultsTest, EveryWriterMeetsEveryFaultWithTheErrorAndKeepsWhatWasThere) {
    for (const Writer& writer : writers()) {
        for (const Fault& fault : faults()) {
            const bool fixedName = !writer.fixedName.empty();
            if (fixedName && fault.chosenNameOnly) {
                continue;
            }
            SCOPED_TRACE(std::string(writer.name) + " / " + fault.name);
            Scene scene;
            const std::string folder = fixedName ? scene.application : scene.chosenFolder;
            const std::string name = fixedName ? writer.fixedName : "saved.html";
            const std::string thumbnail = folder + "/Thumb/TH_CAT.JPG";
            const std::string firstWrite = writer.thumbnailsFirst ? thumbnail : folder + "/" + name;
            const std::string path = fault.prepare(folder, name, firstWrite);
            const std::string failingWrite =
                writer.thumbnailsFirst && fault.ofTheFolder ? thumbnail : path;
            {
                std::unique_ptr<FileSizeLimit> limit;
                if (fault.diskFills) {
                    limit = std::make_unique<FileSizeLimit>(16);
                    ASSERT_TRUE(limit->active());
                }
                writer.run(scene, path);
            }

            const std::vector<MessageSetup>& shown = scene.services.messages;
            EXPECT_EQ(shown.size(), 1u);
            if (!shown.empty()) {
                EXPECT_EQ(shown[0].caption, "Qorvel");
                EXPECT_EQ(shown[0].text.toStdString(),
                          displayText(fault.message(writer, failingWrite)));
            }
            fault.expectKept(folder, name, failingWrite);
            EXPECT_EQ(temporaryFilesUnder(scene.root.path()), std::vector<std::string>{});

            // The window goes on: it writes a page at once.
            const std::string after = scene.root.file("after.html");
            scene.choose(after);
            scene.form->html1->trigger();
            EXPECT_TRUE(fs::is_regular_file(after));
            EXPECT_EQ(shown.size(), 1u);
        }
    }
}

// Sets TMPDIR for a test: where a backup goes that cannot lie beside its file.
class BackupFolder {
public:
    BackupFolder() {
        if (const char* previous = std::getenv("TMPDIR")) {
            previous_ = previous;
        }
        ::setenv("TMPDIR", folder_.path().c_str(), 1);
    }
    ~BackupFolder() {
        if (previous_) {
            ::setenv("TMPDIR", previous_->c_str(), 1);
        } else {
            ::unsetenv("TMPDIR");
        }
    }
    BackupFolder(const BackupFolder&) = delete;
    BackupFolder& operator=(const BackupFolder&) = delete;
    const std::string& path() const { return folder_.path(); }

private:
    TemporaryFolder folder_;
    std::optional<std::string> previous_;
};

// Every writer saving over a file of the user's: the bytes change, nothing else the user sees.
TEST(WriterFaultsTest, EveryWriterSavingOverAUsersFileKeepsWhatTheUserHad) {
    const BackupFolder backups;
    for (const Writer& writer : writers()) {
        for (const UserFileKind& kind : userFileKinds()) {
            if (writer.makesFilesBeside && kind.folderTakesNoNewFile) {
                continue;
            }
            SCOPED_TRACE(std::string(writer.name) + " / " + kind.name);
            Scene scene;
            const bool fixedName = !writer.fixedName.empty();
            const std::string folder = fixedName ? scene.application : scene.chosenFolder;
            const std::string path = folder + "/" + (fixedName ? writer.fixedName : "saved.html");
            // A folder that takes no new file still holds the thumbnails' folder.
            fs::create_directory(folder + "/Thumb");
            std::ofstream(path, std::ios::binary) << oldBytes;
            ::chmod(path.c_str(), 0640);
            std::unique_ptr<ImmutableFolder> immutable;
            if (!kind.prepare(path, immutable)) {
                std::cout << "skipped: " << kind.name << " cannot be made here\n";
                continue;
            }
            const FileIdentity before = identityOf(path);
            const ino_t inode = inodeOf(path);
            writer.run(scene, path);
            immutable.reset();

            EXPECT_EQ(scene.services.messages.size(), 0u);
            const std::string saved = readBytes(path);
            EXPECT_NE(saved, oldBytes);
            EXPECT_FALSE(saved.empty());
            EXPECT_EQ(identityOf(path), before);
            EXPECT_EQ(inodeOf(path) == inode, kind.writtenInPlace);
            if (fs::exists(secondLinkOf(path))) {
                EXPECT_EQ(readBytes(secondLinkOf(path)), saved);
            }
            // The scene lies in the backup folder too.
            EXPECT_EQ(temporaryFilesUnder(backups.path()), std::vector<std::string>{});
        }
    }
}

} // namespace
} // namespace qorvel::testing
