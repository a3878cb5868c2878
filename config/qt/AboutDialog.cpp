#include "config/qt/AboutDialog.h"

#include <QKeyEvent>
#include <QLabel>

#include "config/qt/BitmapImage.h"
#include "resources/DialogLayout.h"
#include "resources/ResourceIds.h"

AboutDialog::AboutDialog(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setWindowTitle(QStringLiteral("About .. ."));
    QSize client(layout::UnitsToPixelsX(kWidthUnits), layout::UnitsToPixelsY(kHeightUnits));

    auto* picture = new QLabel(this);
    picture->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    const QImage image = LoadBitmapImage(res::kAboutPicture);
    if (!image.isNull()) {
        picture->setPixmap(QPixmap::fromImage(image));
        // Our unit mapping rounds the template's height up by a pixel, which would leave
        // a strip of bare dialog under the picture: the picture decides the size.
        client = image.size();
    }
    picture->setGeometry(0, 0, layout::UnitsToPixelsX(kPictureWidthUnits),
                         layout::UnitsToPixelsY(kPictureHeightUnits));
    setFixedSize(client);
    picture_ = picture;
}

AboutDialog::~AboutDialog() = default;

void AboutDialog::keyPressEvent(QKeyEvent* event) {
    // No push button to be the default one, so Enter is the dialog's OK itself.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
