#pragma once

#include <QDialog>

class QPlainTextEdit;

// "이미지 정보": the file, the picture and its EXIF data as text the user can select and copy.
class ImageInfoDialog : public QDialog {
    Q_OBJECT
public:
    ImageInfoDialog(const QString& path, QWidget* parent);
    QString Text() const;

private:
    QPlainTextEdit* text;
};
