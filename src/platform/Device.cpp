/*
 * Stores the focus before telling the listener, so hasFocus() already agrees when it runs.
 */
#include "platform/Device.h"

namespace platform {

void Device::reportFocus(bool focus) {
    focused = focus;
    if (focusListener)
        focusListener(focus);
}

} // namespace platform
