// PlainImages: the variable set for the moment the application opens its display connection.
#include "desktop/x11/plain_images.h"

#include <QByteArray>
#include <QtGlobal>

namespace rw::qt {

namespace {
constexpr char kVariable[] = "QT_XCB_NO_MITSHM";
}

PlainImages::PlainImages() : asked_(!qEnvironmentVariableIsSet(kVariable)) {
    if (asked_) qputenv(kVariable, "1");
}

void PlainImages::connected() {
    if (asked_) qunsetenv(kVariable);
    asked_ = false;
}

}  // namespace rw::qt
