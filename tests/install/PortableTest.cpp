// The portable zip, unpacked as a user does: its Vorlix.exe starts from there with its
// own engine and sample.
#include <gtest/gtest.h>

#include "EditorWindow.h"
#include "Programs.h"

TEST(PortableZip, EditorStartsFromTheUnpackedFolder) {
    const std::string folder = requiredEnvironment("VORLIX_PORTABLE");
    for (const char* file : {"Vorlix.exe", "TESSRA32.DLL", "qfm.exe", "Vorlix.hlp", "README.txt",
                             "LICENSE.txt", "OFL.txt", "Fonts\\TessraNaskh8.ttf",
                             "Fonts\\TessraNaskh1256.ttf", "Manual\\index.html"})
        EXPECT_TRUE(fileExists(folder + "\\" + file)) << file;

    seedQuietSettings();
    Program editor(folder + "\\Vorlix.exe", "\"" + folder + "\\Samples\\arabic.qfm\"");
    HWND frame = waitForFrame(editor);
    ASSERT_NE(frame, nullptr);
    expectSampleShown(frame);
    closeEditor(editor, frame);
}
