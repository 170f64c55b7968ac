// The codes the notifying controls send their parent widget as a
// platform::NotificationEvent. The push button's codes carry the button
// itself; the others carry the control's numeric id. UIEN_PUSH_UP is sent, so
// the parent has handled it when the button's own handling goes on; every
// other code is posted.
#pragma once

inline constexpr int UIEN_PUSH_DOWN = 201;   // the button went down
inline constexpr int UIEN_PUSH_UP = 202;     // the button came up (once per press)
inline constexpr int UIEN_PUSH_REPEAT = 203; // the button is still held
inline constexpr int UIEN_EDIT_ENTER = 210;
inline constexpr int UIEN_EDIT_UP = 211;
inline constexpr int UIEN_EDIT_DOWN = 212;
inline constexpr int UIEN_RADIO_FOCUS = 213;
inline constexpr int UIEN_RADIO_ENTER = 214;
inline constexpr int UIEN_EDIT_ESCAPE = 218;
