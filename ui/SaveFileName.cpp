/*
 * Shows a modal save dialog that accepts names of files not yet existing and adds the suffix;
 * returns the first chosen path, or empty when not accepted.
 */
#include "ui/SaveFileName.h"

#include "ui/Modal.h"

#include <QFileDialog>

namespace ui {

QString AskSaveFileName(QWidget* parent, const QString& caption, const QString& suggested,
                        const QString& filter, const QString& suffix)
{
    QFileDialog dialog(parent, caption, suggested, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(suffix);
    if (ShowModal(&dialog) != QDialog::Accepted)
        return {};
    return dialog.selectedFiles().value(0);
}

} // namespace ui
