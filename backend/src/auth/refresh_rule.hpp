#pragma once

namespace kelvora::auth {

// What a presented refresh token earns.
enum class Refresh {
    Rotate,        // the active token: revoke it, hand out its child
    ReplaceActive, // revoked moments ago (a concurrent refresh, a lost answer): replace the active one
    RevokeFamily,  // reuse of an old token: the session's whole family is revoked
};

// `revoked_within_window`: the token was revoked less than the reuse window ago. Outside the window a
// revoked token is reuse, even when it is the active token's parent: a stolen token must not work forever.
inline Refresh refresh_rule(bool revoked, bool revoked_within_window, bool session_has_active) {
    if (!revoked) return Refresh::Rotate;
    if (revoked_within_window && session_has_active) return Refresh::ReplaceActive;
    return Refresh::RevokeFamily;
}

} // namespace kelvora::auth
