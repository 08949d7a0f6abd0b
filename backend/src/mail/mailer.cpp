/*
 * Renders mails as RFC 5322 text and delivers them through one of two Mailer implementations,
 * chosen by whether an SMTP host is configured. Outbox writes each message to its own file; Smtp
 * holds a blocking conversation over a new connection per mail. Both build the message with
 * render_message() and report failure by throwing.
 */
#include "mail/mailer.hpp"

#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/read_until.hpp>
#include <boost/asio/streambuf.hpp>
#include <boost/asio/write.hpp>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sodium.h>
#include <stdexcept>

namespace kelvora::mail {

namespace fs = std::filesystem;

namespace {

std::string random_hex(size_t bytes) {
    std::string raw(bytes, '\0');
    randombytes_buf(raw.data(), bytes);
    // sodium_bin2hex writes a terminating NUL, hence the extra byte that pop_back() removes. Six
    // input bytes give twelve hex digits.
    std::string out(bytes * 2 + 1, '\0');
    sodium_bin2hex(out.data(), out.size(), reinterpret_cast<const unsigned char*>(raw.data()), bytes);
    out.pop_back();
    return out;
}

std::string rfc5322_date() {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[64];
    std::strftime(buf, sizeof buf, "%a, %d %b %Y %H:%M:%S +0000", &tm);
    return buf;
}

// Printable ASCII passes unchanged; anything else is wrapped as a base64 encoded word, because
// headers are ASCII. "é" is the bytes C3 A9 and becomes "=?UTF-8?B?w6k=?=".
std::string encoded_word(const std::string& s) {
    bool ascii = true;
    for (unsigned char c : s)
        ascii = ascii && c < 128 && c >= 32;
    if (ascii) return s;
    std::string out(sodium_base64_ENCODED_LEN(s.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
    sodium_bin2base64(out.data(), out.size(), reinterpret_cast<const unsigned char*>(s.data()), s.size(),
                      sodium_base64_VARIANT_ORIGINAL);
    // The encoded length from libsodium includes the terminating NUL, which must not end up in the
    // header.
    out.resize(std::strlen(out.c_str()));
    return "=?UTF-8?B?" + out + "?=";
}

// Header values come from our own texts and a validated address; CR/LF never pass.
std::string one_line(std::string s) {
    for (auto& c : s)
        if (c == '\r' || c == '\n') c = ' ';
    return s;
}

class Outbox : public Mailer {
  public:
    Outbox(std::string dir, std::string from) : dir_(std::move(dir)), from_(std::move(from)) {}
    std::string send(const Mail& m) override {
        fs::create_directories(dir_);
        auto stamp = std::chrono::duration_cast<std::chrono::milliseconds>(
                         std::chrono::system_clock::now().time_since_epoch())
                         .count();
        std::string id = random_hex(6);
        // The millisecond stamp makes names sort by time, and the random id keeps mails from the
        // same millisecond apart.
        fs::path file = fs::path(dir_) / (std::to_string(stamp) + "-" + id + ".eml");
        fs::path tmp = file;
        tmp += ".tmp";
        {
            std::ofstream out(tmp, std::ios::binary);
            out << render_message(m, from_, id + "@kelvora.local", rfc5322_date());
            if (!out) throw std::runtime_error("could not write " + tmp.string());
        }
        // Narrowed to the owner before the rename, so the mail never appears under its final name
        // with wider permissions.
        fs::permissions(tmp, fs::perms::owner_read | fs::perms::owner_write);
        fs::rename(tmp, file); // readers never see a half-written mail
        return file.string();
    }

  private:
    std::string dir_, from_;
};

class Smtp : public Mailer {
  public:
    Smtp(std::string host, unsigned short port, std::string from)
        : host_(std::move(host)), port_(port), from_(std::move(from)) {}
    std::string send(const Mail& m) override {
        namespace asio = boost::asio;
        asio::io_context io;
        asio::ip::tcp::socket sock(io);
        asio::connect(sock, asio::ip::tcp::resolver(io).resolve(host_, std::to_string(port_)));
        asio::streambuf buf;
        // Reads one whole reply and checks its first digit. A '-' in fourth place announces more
        // lines: "250-SIZE" continues, "250 OK" ends. Bytes received beyond the current line stay
        // in buf for the next call, so all replies must be read through it.
        auto expect = [&](char first) {
            std::string line;
            do {
                asio::read_until(sock, buf, "\r\n");
                std::istream in(&buf);
                std::getline(in, line);
            } while (line.size() > 3 && line[3] == '-');
            if (line.empty() || line[0] != first) throw std::runtime_error("SMTP server said: " + line);
        };
        auto say = [&](const std::string& s, char first) {
            asio::write(sock, asio::buffer(s + "\r\n"));
            expect(first);
        };
        auto address = [](const std::string& s) {
            auto lt = s.find('<'), gt = s.find('>');
            return lt != std::string::npos && gt > lt ? s.substr(lt + 1, gt - lt - 1) : s;
        };
        expect('2');
        say("EHLO kelvora.local", '2');
        say("MAIL FROM:<" + address(from_) + ">", '2');
        say("RCPT TO:<" + one_line(m.to) + ">", '2');
        say("DATA", '3');
        std::string body = render_message(m, from_, random_hex(6) + "@kelvora.local", rfc5322_date()), dotted;
        // Dot-stuffing: a line starting with '.' gets another one.
        size_t start = 0;
        // Splits at CRLF, which render_message() guarantees for the body's line ends. A line ".hi"
        // is sent as "..hi"; left alone, a line holding just a dot would end the message early.
        while (start < body.size()) {
            auto nl = body.find("\r\n", start);
            std::string line = body.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
            if (!line.empty() && line[0] == '.') dotted += '.';
            dotted += line + "\r\n";
            if (nl == std::string::npos) break;
            start = nl + 2;
        }
        // dotted ends in CRLF, so this dot stands on a line of its own and say() adds the CRLF
        // that completes the end-of-data mark.
        say(dotted + ".", '2');
        say("QUIT", '2');
        return "smtp://" + host_ + ":" + std::to_string(port_);
    }

  private:
    std::string host_;
    unsigned short port_;
    std::string from_;
};

} // namespace

std::string render_message(const Mail& m, const std::string& from, const std::string& message_id,
                           const std::string& date) {
    std::string text;
    // Bare \n becomes \r\n and existing pairs are left alone: "a\nb\r\n" turns into "a\r\nb\r\n".
    for (size_t i = 0; i < m.text.size(); ++i) {
        if (m.text[i] == '\n' && (i == 0 || m.text[i - 1] != '\r')) text += '\r';
        text += m.text[i];
    }
    // The subject loses its line breaks before encoding; the other order would treat a CR or LF as
    // a reason for base64 and carry it inside the encoded word.
    return "From: " + one_line(from) + "\r\nTo: " + one_line(m.to) +
           "\r\nSubject: " + encoded_word(one_line(m.subject)) + "\r\nDate: " + date + "\r\nMessage-ID: <" +
           message_id +
           ">\r\nMIME-Version: 1.0\r\nContent-Type: text/plain; charset=UTF-8\r\nContent-Transfer-Encoding: "
           "8bit\r\n\r\n" +
           text + "\r\n";
}

std::unique_ptr<Mailer> make_mailer(const config::Settings& s) {
    if (!s.smtp_host.empty()) return std::make_unique<Smtp>(s.smtp_host, s.smtp_port, s.mail_from);
    return std::make_unique<Outbox>(s.mail_dir, s.mail_from);
}

} // namespace kelvora::mail
