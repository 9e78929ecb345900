/*
 * Moves text between the program's code page 949 Text, the window's UTF-8 texts and the controls'
 * UTF-16. A control's text is first converted whole. Only when that fails is it converted one
 * character at a time, with surrogate pairs kept together.
 */
#include "app/windows/field_text.hpp"

#include "platform/windows/wide_text.hpp"

namespace plimo {
namespace {

// One character: a pair of surrogates stands for one.
size_t CharacterLength(const std::wstring& wide, size_t at) {
  // A high surrogate followed by a low one, e.g. 0xd83d 0xde00, counts as 2.
  const bool pair = at + 1 < wide.size() && wide[at] >= 0xd800 && wide[at] <= 0xdbff &&
                    wide[at + 1] >= 0xdc00 && wide[at + 1] <= 0xdfff;
  return pair ? 2 : 1;
}

}  // namespace

std::wstring Wide(std::string_view utf8) {
  // UTF-8 that does not convert gives an empty string.
  return WideFromUtf8(utf8).value_or(std::wstring());
}

std::wstring WideTextOfControl(HWND control) {
  // One more than the length, to leave room for the terminator.
  std::wstring wide(static_cast<size_t>(GetWindowTextLengthW(control)) + 1, L'\0');
  // Cut to the count actually copied, since the text can change between the two calls.
  wide.resize(static_cast<size_t>(GetWindowTextW(control, wide.data(), static_cast<int>(wide.size()))));
  return wide;
}

Text TextOfControl(HWND control) {
  const std::wstring wide = WideTextOfControl(control);
  if (auto whole = Cp949FromWide(wide)) return *whole;
  Text text;
  for (size_t at = 0; at < wide.size();) {
    const size_t length = CharacterLength(wide, at);
    const auto converted = Cp949FromWide(std::wstring_view(wide).substr(at, length));
    text += converted ? *converted : Text("?");
    at += length;
  }
  return text;
}

}  // namespace plimo
