/*
 * Holds one table of built-in window classes, built on the first call and shared by reference,
 * tying each name to its atom, procedure and background.
 */
#include "system_classes.h"

namespace wce::user {

const std::vector<SystemClass>& systemClasses() {
    static const std::vector<SystemClass> all = {
        {u"#32770", 0x8002, dialogWindowProc, HBRUSH(ULONG_PTR(COLOR_STATIC + 1))},
        {u"button", 0x0080, buttonWindowProc, HBRUSH(ULONG_PTR(COLOR_STATIC + 1))},
        {u"edit", 0x0081, editWindowProc, HBRUSH(ULONG_PTR(COLOR_WINDOW + 1))},
        {u"static", 0x0082, staticWindowProc, HBRUSH(ULONG_PTR(COLOR_STATIC + 1))},
    };
    return all;
}

} // namespace wce::user
