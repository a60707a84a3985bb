// Every command that reads a file, run through the window on files that are no regular file: each
// gives the open error at once instead of waiting on a pipe or reading a device without end.
#include "app/LabeledEdit.h"
#include "base/Messages.h"
#include "grid/FileList.h"
#include "grid/USGrid.h"
#include "pages/EditBytes.h"
#include "pages/JpegTestPictures.h"
#include "support/FormFixture.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace qorvel::testing {
namespace {

namespace fs = std::filesystem;

// A fresh disk and window for each cell. The pattern, settings and scratch picture are written
// before the window is made, so the window starts on a ready application folder.
struct Scene {
    TemporaryFolder root;
    FakeServices services;
    std::unique_ptr<TForm1> form;
    // Declared after root, so root already exists when its path is taken; members are initialised
    // in order of declaration.
    std::string application = root.file("app");

    Scene() {
        root.write("app/pattern.txt", twoPatterns());
        root.write("app/qorvel.i2", allOptionsOnSettings());
        root.write("app/tmp.jpg", makeJpeg({}));
        form = std::make_unique<TForm1>(services, application);
    }
    // The file as the list's only entry, selected.
    void list(const std::string& path) {
        // Readers that take a path act on the selected row, so the row is set after the entry is
        // appended.
        AppendEntry(form->USGrid->grid(), form->FileCount, path, fs::path(path).filename());
        form->CurrentRow = 1;
    }
};

struct Reader {
    const char* name;
    // The name in the application folder of a reader whose file is fixed; empty for one that
    // reads a path it is given.
    std::string fixedName;
    // Gets the cell's scene and the path of the special file; readers with a fixed name ignore the
    // path.
    std::function<void(Scene&, const std::string& path)> run;
};

const std::vector<Reader>& readers() {
    static const std::vector<Reader> table = {
        {"working list load", "qorvel.ini",
         [](Scene& s, const std::string&) { s.form->N3->trigger(); }},
        {"favourite list load", "",
         [](Scene& s, const std::string& path) {
             // The fake open dialog answers with the queued path, so the answer must be queued
             // before the command asks for it.
             s.services.openAnswers.push_back({path});
             s.form->N10->trigger();
         }},
        {"title pass", "",
         [](Scene& s, const std::string& path) {
             s.list(path);
             s.form->htmlGET2->trigger();
         }},
        {"source tab", "",
         [](Scene& s, const std::string& path) {
             s.list(path);
             s.form->html5->trigger();
         }},
        {"picture convert", "",
         [](Scene& s, const std::string& path) {
             s.list(path);
             // The conversion starts only when Button1 is clicked, after a value has been entered
             // in LabeledEdit2.
             s.form->N12->trigger();
             s.form->LabeledEdit2->edit()->setText("30");
             s.form->Button1->click();
         }},
        {"scratch picture copy", "tmp.jpg",
         [](Scene& s, const std::string&) {
             // The fake save dialog answers with this copy path; the test then checks that nothing
             // was written there.
             s.services.saveAnswers.push_back(s.root.file("copy.jpg"));
             s.form->Button2->click();
         }},
        {"thumbnail gallery", "",
         [](Scene& s, const std::string& path) {
             s.list(path);
             // Its folder "out" is made by the test, so a missing folder is never the cause of the
             // failure.
             s.services.saveAnswers.push_back(s.root.file("out/gallery.html"));
             s.form->html3->trigger();
         }},
    };
    return table;
}

struct SpecialFile {
    const char* name;
    // Makes it at the path (a fixed name) or beside the other files; returns its path.
    std::function<std::string(Scene&, const std::string& at)> make;
};

const std::vector<SpecialFile>& specialFiles() {
    static const std::vector<SpecialFile> table = {
        {"pipe without a writer",
         [](Scene&, const std::string& at) {
             // A pipe with no writer: a blocking open for reading would wait for ever.
             EXPECT_EQ(::mkfifo(at.c_str(), 0644), 0);
             return at;
         }},
        {"folder",
         [](Scene&, const std::string& at) {
             fs::create_directory(at);
             return at;
         }},
        {"endless device",
         [](Scene&, const std::string& at) {
             // Reading through this link never reaches the end of the file.
             fs::create_symlink("/dev/zero", at);
             return at;
         }},
    };
    return table;
}

// Seven readers times three special files gives 21 cells, each with a scene of its own.
TEST(SpecialFileReadersTest, EveryReaderGivesTheOpenErrorAtOnce) {
    for (const Reader& reader : readers()) {
        for (const SpecialFile& special : specialFiles()) {
            SCOPED_TRACE(std::string(reader.name) + " / " + special.name);
            Scene scene;
            fs::create_directory(scene.root.file("out"));
            // For example, "qorvel.ini" becomes root/app/qorvel.ini, while readers that are given
            // a path get root/in/b.jpg.
            const std::string at = reader.fixedName.empty()
                                       ? scene.root.file("in/b.jpg")
                                       : scene.application + "/" + reader.fixedName;
            fs::create_directories(fs::path(at).parent_path());
            // The Scene has already written tmp.jpg, and mkfifo and create_symlink fail on a name
            // that exists, so any old file is removed first.
            fs::remove(at);
            const std::string path = special.make(scene, at);
            reader.run(scene, path);

            const std::vector<MessageSetup>& shown = scene.services.messages;
            // Exactly one box, the open error; a second box would mean the reader went on after
            // failing.
            ASSERT_EQ(shown.size(), 1u);
            EXPECT_EQ(shown[0].text.toStdString(), displayText(fileOpenMessage(path)));
            // A read that fails must leave no output behind.
            EXPECT_FALSE(fs::exists(scene.root.file("copy.jpg")));
            EXPECT_FALSE(fs::exists(scene.root.file("out/gallery.html")));
        }
    }
}

} // namespace
} // namespace qorvel::testing
