#pragma once
#include "config/settings.hpp"

#include <memory>
#include <string>

namespace kelvora::mail {

struct Mail {
    std::string to;
    std::string subject;
    std::string text; // plain text, UTF-8
};

// Renders an RFC 5322 message (UTF-8 subject and body, quoted-printable-free 8bit body).
std::string render_message(const Mail& m, const std::string& from, const std::string& message_id,
                           const std::string& date);

class Mailer {
  public:
    virtual ~Mailer() = default;
    // Delivers the mail; returns where it went (a file, or the SMTP server) for the log line.
    virtual std::string send(const Mail& m) = 0;
};

// Without SMTP every mail becomes an .eml file in the outbox; with it, plain SMTP on a trusted relay.
std::unique_ptr<Mailer> make_mailer(const config::Settings& s);

} // namespace kelvora::mail
