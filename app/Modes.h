#pragma once

#include <QString>

// The modes a window is opened in, set by its opener before it is shown and
// compared exactly.
namespace Mode {
inline const QString Create = QStringLiteral("CREATE");
inline const QString Modify = QStringLiteral("MODIFY");
inline const QString Delete = QStringLiteral("DELETE");
inline const QString Service = QStringLiteral("SERVICE");
inline const QString Segment = QStringLiteral("SEGMENT");
inline const QString Client = QStringLiteral("CLIENT");
inline const QString MarketingExecutive = QStringLiteral("MARKETING EXECUTIVE");
inline const QString ExecutiveWise = QStringLiteral("EXECUTIVE WISE");
inline const QString Firm = QStringLiteral("FIRM");
} // namespace Mode
