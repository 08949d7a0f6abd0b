#include "app/commands.hpp"
#include "app/file_write.hpp"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using kelvora::app::Json;
using kelvora::app::salvar_arquivo;

namespace {

// Root writes anywhere, so the save runs in a child that has given up its privileges when needed.
std::string unprivileged_save(const fs::path& path, const std::string& conteudo) {
    int fds[2];
    if (::pipe(fds) != 0) return "pipe";
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(fds[0]);
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(2);
        const auto out = salvar_arquivo(Json{{"caminho", path.string()}, {"conteudo", conteudo}});
        const std::string text = out.ok ? "ok" : out.error;
        (void)!::write(fds[1], text.data(), text.size());
        ::_exit(0);
    }
    ::close(fds[1]);
    std::string text;
    char buf[256];
    for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;)
        text.append(buf, static_cast<std::size_t>(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    return text;
}

class SalvarArquivo : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("kelvora-salvar-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(dir);
    }
    static std::string read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static void write(const fs::path& p, const std::string& s) { std::ofstream(p, std::ios::binary) << s; }
    static Json args(const fs::path& p, const std::string& conteudo) {
        return Json{{"caminho", p.string()}, {"conteudo", conteudo}};
    }
    std::size_t entries() const {
        return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir), {}));
    }

    fs::path dir;
};

TEST_F(SalvarArquivo, WritesTextByteForByte) {
    const std::string cases[] = {
        "",
        "nome;cidade\r\nJoão;São Paulo\r\n",
        "\xEF\xBB\xBF"
        "código;descrição\r\nç;ã é ü\r\n",
        std::string("a\0b", 3),
    };
    for (const auto& conteudo : cases) {
        const auto out = salvar_arquivo(args(dir / "export.csv", conteudo));
        ASSERT_TRUE(out.ok) << out.error;
        EXPECT_TRUE(out.value.is_null());
        EXPECT_EQ(read(dir / "export.csv"), conteudo);
    }
    EXPECT_EQ(entries(), 1u) << "no temporary file is left behind";
}

TEST_F(SalvarArquivo, ShorterContentReplacesTheWholeFile) {
    write(dir / "clientes.csv", std::string(10000, 'x'));
    ASSERT_TRUE(salvar_arquivo(args(dir / "clientes.csv", "curto")).ok);
    EXPECT_EQ(read(dir / "clientes.csv"), "curto");
}

TEST_F(SalvarArquivo, KeepsTheExistingFilesPermissions) {
    write(dir / "a.csv", "old");
    fs::permissions(dir / "a.csv", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    ASSERT_TRUE(salvar_arquivo(args(dir / "a.csv", "new")).ok);
    EXPECT_EQ(fs::status(dir / "a.csv").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST_F(SalvarArquivo, MissingFolderGivesTheSystemsErrorAndWritesNothing) {
    const auto out = salvar_arquivo(args(dir / "nao-existe" / "x.csv", "conteudo"));
    EXPECT_FALSE(out.ok);
    EXPECT_EQ(out.error, "No such file or directory (os error 2)");
    EXPECT_EQ(entries(), 0u);
}

TEST_F(SalvarArquivo, ReadOnlyFolderGivesTheSystemsErrorAndLeavesOtherFilesAlone) {
    write(dir / "outro.csv", "intacto");
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read |
                             fs::perms::others_exec);
    const auto error = unprivileged_save(dir / "novo.csv", "conteudo");
    fs::permissions(dir, fs::perms::owner_all);
    EXPECT_EQ(error, "Permission denied (os error 13)");
    EXPECT_EQ(read(dir / "outro.csv"), "intacto");
    EXPECT_EQ(entries(), 1u);
}

TEST_F(SalvarArquivo, AFailedWriteLeavesTheOldContent) {
    // A folder where the target should be: the write fails, nothing else is touched.
    fs::create_directories(dir / "pasta.csv");
    write(dir / "outro.csv", "intacto");
    const auto out = salvar_arquivo(args(dir / "pasta.csv", "x"));
    EXPECT_FALSE(out.ok);
    EXPECT_EQ(out.error, "Is a directory (os error 21)");
    EXPECT_EQ(read(dir / "outro.csv"), "intacto");
    EXPECT_EQ(entries(), 2u);
}

TEST_F(SalvarArquivo, WritesThroughASymbolicLink) {
    write(dir / "real.csv", "old");
    fs::create_symlink(dir / "real.csv", dir / "atalho.csv");
    ASSERT_TRUE(salvar_arquivo(args(dir / "atalho.csv", "new")).ok);
    EXPECT_TRUE(fs::is_symlink(dir / "atalho.csv"));
    EXPECT_EQ(read(dir / "real.csv"), "new");
}

TEST_F(SalvarArquivo, BadArgumentsWriteNothing) {
    const Json cases[] = {
        Json::object(),
        Json{{"conteudo", "x"}},
        Json{{"caminho", (dir / "a.csv").string()}},
        Json{{"caminho", 42}, {"conteudo", "x"}},
        Json{{"caminho", (dir / "a.csv").string()}, {"conteudo", Json::array()}},
        Json{{"caminho", "relativo.csv"}, {"conteudo", "x"}},
        Json{{"caminho", ""}, {"conteudo", "x"}},
        Json::array(),
    };
    for (const auto& a : cases) {
        const auto out = salvar_arquivo(a);
        EXPECT_FALSE(out.ok) << a.dump();
        EXPECT_NE(out.error.find("argumento inválido"), std::string::npos) << out.error;
    }
    EXPECT_EQ(entries(), 0u);
}

TEST(CommandTable, RunsByNameAndTurnsFaultsIntoErrors) {
    kelvora::app::CommandTable table;
    table.add("eco", [](const Json& a) { return kelvora::app::Outcome::success(a); });
    table.add("falha", [](const Json&) -> kelvora::app::Outcome { throw std::runtime_error("quebrou"); });
    EXPECT_THROW(table.add("eco", nullptr), std::logic_error);
    EXPECT_EQ(table.run("eco", Json{{"a", 1}}).value, (Json{{"a", 1}}));
    EXPECT_EQ(table.run("falha", {}).error, "erro no comando falha: quebrou");
    EXPECT_EQ(table.run("outro", {}).error, "comando desconhecido: outro");
}

} // namespace
