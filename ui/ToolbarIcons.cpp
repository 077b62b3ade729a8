#include "ui/ToolbarIcons.h"

#include <QApplication>
#include <QStyle>

QIcon ToolbarIcon(const QString&)
{
    return QApplication::style()->standardIcon(QStyle::SP_FileIcon);
}
