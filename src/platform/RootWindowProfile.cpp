/*
 * Reads the _ICC_PROFILE property of the first screen's root window over the application's XCB
 * connection and returns its bytes. It gives an empty array when there is no X connection, no such
 * atom, or no property that is one whole 8-bit value.
 */
#include "platform/RootWindowProfile.h"

#include <QGuiApplication>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace {

// No real profile is this large; the property is read no further.
constexpr uint32_t kMaxProfileWords = (4 << 20) / 4;

// XCB replies are allocated with malloc and freed by the caller with free, which this deleter
// does.
template <typename T> using Reply = std::unique_ptr<T, decltype(&std::free)>;

} // namespace

QByteArray RootWindowProfile::Profile() const {
    const auto* x11 =
        qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return {};
    const xcb_setup_t* setup = xcb_get_setup(connection);
    const xcb_screen_iterator_t screens =
        setup ? xcb_setup_roots_iterator(setup) : xcb_screen_iterator_t{};
    // Only the first screen from the setup's roots is read.
    if (!screens.data)
        return {};
    static const char kName[] = "_ICC_PROFILE";
    // only_if_exists is 1, so a display where no one set the property gives XCB_ATOM_NONE instead
    // of a newly created atom.
    Reply<xcb_intern_atom_reply_t> atom(
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 1, sizeof kName - 1, kName),
                              nullptr),
        std::free);
    if (!atom || atom->atom == XCB_ATOM_NONE)
        return {};
    Reply<xcb_get_property_reply_t> property(
        xcb_get_property_reply(connection,
                               xcb_get_property(connection, 0, screens.data->root, atom->atom,
                                                XCB_ATOM_CARDINAL, 0, kMaxProfileWords),
                               nullptr),
        std::free);
    // bytes_after above zero means the property is longer than the 4 MiB requested as
    // kMaxProfileWords 32-bit units; a cut profile is refused rather than returned.
    if (!property || property->format != 8 || property->bytes_after > 0)
        return {};
    const int length = xcb_get_property_value_length(property.get());
    if (length <= 0)
        return {};
    return QByteArray(static_cast<const char*>(xcb_get_property_value(property.get())), length);
}
