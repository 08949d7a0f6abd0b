#include "app/folder_page.hpp"
#include "app/page_files.hpp"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <set>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace kelvora::app;

namespace {

std::string read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(PageFiles, EveryBuiltFileIsEmbeddedAndDecompressesToItsBytes) {
    const fs::path root = KELVORA_UI_DIST;
    std::set<std::string> built;
    for (const auto& e : fs::recursive_directory_iterator(root))
        if (e.is_regular_file()) built.insert(fs::relative(e.path(), root).generic_string());
    std::set<std::string> embedded;
    for (const auto& f : page_files())
        embedded.insert(f.path);
    EXPECT_EQ(embedded, built);
    EXPECT_TRUE(embedded.contains("index.html"));

    for (const auto& f : page_files()) {
        const auto bytes = decompress(f);
        ASSERT_TRUE(bytes.has_value()) << f.path;
        EXPECT_EQ(*bytes, read(root / f.path)) << f.path;
        EXPECT_NE(content_type_for(f.path), "application/octet-stream") << f.path;
    }
}

TEST(PageFiles, TheFaviconIsFoundForTheWindowIcon) {
    const auto* favicon = find_favicon();
    ASSERT_NE(favicon, nullptr);
    const auto bytes = decompress(*favicon);
    ASSERT_TRUE(bytes.has_value());
    EXPECT_EQ(bytes->substr(0, 8), "\x89PNG\r\n\x1a\n");
}

TEST(PageFiles, DamagedDataIsRefused) {
    const auto* index = find_page_file("index.html");
    ASSERT_NE(index, nullptr);
    PageFile wrong_size = *index;
    wrong_size.size += 1;
    EXPECT_FALSE(decompress(wrong_size).has_value());
    PageFile truncated = *index;
    truncated.compressed_size /= 2;
    EXPECT_FALSE(decompress(truncated).has_value());
}

TEST(PageFiles, RequestPathsMapToTheTableOnly) {
    ASSERT_TRUE(page_resource("/").has_value());
    EXPECT_EQ(page_resource("/")->body, page_resource("/index.html")->body);
    EXPECT_EQ(page_resource("/index.html")->content_type, "text/html; charset=utf-8");
    for (const char* missing : {"/nada.js", "index.html", "/../index.html", "/assets", "/assets/",
                                "//index.html", "/etc/passwd", "/index.html/"})
        EXPECT_FALSE(page_resource(missing).has_value()) << missing;
}

TEST(PageFiles, ContentTypesByExtension) {
    const std::pair<const char*, const char*> cases[] = {
        {"index.html", "text/html; charset=utf-8"},
        {"assets/index-1a.js", "text/javascript; charset=utf-8"},
        {"assets/index-1a.css", "text/css; charset=utf-8"},
        {"assets/inter-latin-400.woff2", "font/woff2"},
        {"assets/inter.woff", "font/woff"},
        {"favicon.png", "image/png"},
        {"assets/LOGO.PNG", "image/png"},
        {"assets/logo.svg", "image/svg+xml"},
        {"assets/foto.jpg", "image/jpeg"},
        {"manifest.json", "application/json"},
        {"sem-extensao", "application/octet-stream"},
        {"arquivo.exe", "application/octet-stream"},
        {"pasta.js/arquivo", "application/octet-stream"},
    };
    for (const auto& [path, type] : cases)
        EXPECT_EQ(content_type_for(path), type) << path;
}

TEST(FolderPage, ServesOnlyPlainNamesInsideTheFolder) {
    const fs::path dir = fs::temp_directory_path() / ("kelvora-folder-" + std::to_string(::getpid()));
    fs::create_directories(dir / "sub");
    std::ofstream(dir / "index.html") << "<p>teste</p>";
    std::ofstream(dir / "teste.js") << "1";
    std::ofstream(dir / "sub" / "x.js") << "2";
    std::ofstream(dir / ".oculto") << "3";
    EXPECT_EQ(folder_resource(dir, "/")->body, "<p>teste</p>");
    EXPECT_EQ(folder_resource(dir, "/teste.js")->content_type, "text/javascript; charset=utf-8");
    for (const char* refused : {"/sub/x.js", "/../etc/passwd", "/.oculto", "/..", "/nada.js", "teste.js"})
        EXPECT_FALSE(folder_resource(dir, refused).has_value()) << refused;
    fs::remove_all(dir);
}

} // namespace
