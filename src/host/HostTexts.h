#pragma once

// The host's texts. Code names drop the message name's leading underscore; the
// table's keys keep it: HostText(CMN_NO_MODULE) is the text of "_CMN_NO_MODULE".

#include "host/MessageTable.h"
#include "platform/Export.h"

#include <QString>
#include <QStringList>

namespace ovintra::host {

inline constexpr char YES_CAP[] = "_YES_CAP";
inline constexpr char NO_CAP[] = "_NO_CAP";
inline constexpr char ACTIVE_Y_CAP[] = "_ACTIVE_Y_CAP";
inline constexpr char ACTIVE_N_CAP[] = "_ACTIVE_N_CAP";
inline constexpr char CMN_PRINT_WIZ_NAME[] = "_CMN_PRINT_WIZ_NAME";
inline constexpr char CMN_MOD_SECURITY_NAME[] = "_CMN_MOD_SECURITY_NAME";
// One argument: the module's name.
inline constexpr char CMN_NO_MODULE[] = "_CMN_NO_MODULE";
// One argument each: the field's display label.
inline constexpr char CMN_FIELD_REQUIRED_ERR[] = "_CMN_FIELD_REQUIRED_ERR";
inline constexpr char CMN_FIELD_INVALIDE_ERR[] = "_CMN_FIELD_INVALIDE_ERR";
inline constexpr char CMN_SAVE_CHANGES_PROMT[] = "_CMN_SAVE_CHANGES_PROMT";
// A refused post's list of problems: the line before those that refuse, the line
// before the warnings, and the question after warnings alone.
inline constexpr char CMN_RECORD_REFUSED_ERR[] = "_CMN_RECORD_REFUSED_ERR";
inline constexpr char CMN_RECORD_WARNINGS_CAP[] = "_CMN_RECORD_WARNINGS_CAP";
inline constexpr char CMN_SAVE_ANYWAY_PROMT[] = "_CMN_SAVE_ANYWAY_PROMT";
// The question before a row is deleted.
inline constexpr char CMN_DELETE_CONFIRM[] = "_CMN_DELETE_CONFIRM";
// Shown by the general error display for a failure that carries no message.
inline constexpr char CMN_UNKNOWN_ERR[] = "_CMN_UNKNOWN_ERR";
// The date picker's caption.
inline constexpr char CMN_GET_DATE_CAPTION[] = "_CMN_GET_DATE_CAPTION";
inline constexpr char CMN_OK_CAP[] = "_CMN_OK_CAP";
inline constexpr char CMN_CANCEL_CAP[] = "_CMN_CANCEL_CAP";
inline constexpr char CMN_APPLY_CAP[] = "_CMN_APPLY_CAP";
inline constexpr char CMN_GENERAL_CAP[] = "_CMN_GENERAL_CAP";
inline constexpr char CMN_COLUMNS_VISIBILITY_CAP[] = "_CMN_COLUMNS_VISIBILITY_CAP";
inline constexpr char CMN_FIND_CAP[] = "_CMN_FIND_CAP";
inline constexpr char CMN_KEY_CAP[] = "_CMN_KEY_CAP";
inline constexpr char CMN_VALUE_CAP[] = "_CMN_VALUE_CAP";

OV_EXPORT const TMessageTable& HostTexts();
OV_EXPORT QString HostText(const char* key);
// A count with the Serbian plural form that goes with it: "1 red", "2 reda",
// "5 redova", "11 redova", "21 red", "22 reda".
OV_EXPORT QString CountOf(qint64 n, const QString& one, const QString& few, const QString& many);
// The host text with its placeholders filled (FormatMessage).
OV_EXPORT QString HostText(const char* key, const QStringList& args);

}  // namespace ovintra::host
