#pragma once

// The module's messages. Code names drop the leading underscore; the table's
// keys keep it: ResText(SNAPIN_NAME) is the text of "_SNAPIN_NAME".

#include "host/MessageTable.h"
#include "platform/Export.h"

#include <QString>
#include <QStringList>

namespace ovintra::hresources {

inline constexpr char SNAPIN_NAME[] = "_SNAPIN_NAME";
inline constexpr char SNAPIN_DESCR[] = "_SNAPIN_DESCR";
inline constexpr char EMP_CODE[] = "_EMP_CODE";
inline constexpr char EMP_PID[] = "_EMP_PID";
inline constexpr char EMP_FIRSTNAME[] = "_EMP_FIRSTNAME";
inline constexpr char EMP_LASTNAME[] = "_EMP_LASTNAME";
inline constexpr char EMP_ACTIVE[] = "_EMP_ACTIVE";
inline constexpr char EMP_VOCATION[] = "_EMP_VOCATION";
inline constexpr char EMP_WORK_STATE[] = "_EMP_WORK_STATE";
inline constexpr char EMP_CONTRACT_TYPE[] = "_EMP_CONTRACT_TYPE";
inline constexpr char EMP_ORG_UNIT[] = "_EMP_ORG_UNIT";
inline constexpr char EMP_SUBORG_UNIT[] = "_EMP_SUBORG_UNIT";
inline constexpr char SEX_M_CAP[] = "_SEX_M_CAP";
inline constexpr char SEX_F_CAP[] = "_SEX_F_CAP";
inline constexpr char MARITAL_N_CAP[] = "_MARITAL_N_CAP";
inline constexpr char MARITAL_Y_CAP[] = "_MARITAL_Y_CAP";
inline constexpr char CONTRACT_TYPE_DFLT[] = "_CONTRACT_TYPE_DFLT";
inline constexpr char BAD_IMG_WRN[] = "_BAD_IMG_WRN";
// Six numbers: years, months, days at the employer, then in total.
inline constexpr char WORK_YEARS_INF[] = "_WORK_YEARS_INF";
inline constexpr char PASS_CONF_ERR[] = "_PASS_CONF_ERR";
inline constexpr char SAVE_EMP_WRN[] = "_SAVE_EMP_WRN";
inline constexpr char PASS_SUCC_INF[] = "_PASS_SUCC_INF";
inline constexpr char FIRST_PASS_WRN[] = "_FIRST_PASS_WRN";
inline constexpr char ID_SUCC_INF[] = "_ID_SUCC_INF";
inline constexpr char ID_ERR[] = "_ID_ERR";
inline constexpr char ID_READ_ERR[] = "_ID_READ_ERR";
// The identifier's length, the column's width, the largest memory size that fits.
inline constexpr char ID_LEN_ERR[] = "_ID_LEN_ERR";
inline constexpr char CANCID_CONF[] = "_CANCID_CONF";
inline constexpr char CANCID_SUCC[] = "_CANCID_SUCC";
inline constexpr char PICK_LISTS_HINT[] = "_PICK_LISTS_HINT";

OV_EXPORT const host::TMessageTable& ResourceStrings();
OV_EXPORT QString ResText(const char* key);
// The text with its "%s"/"%d" placeholders filled in order.
OV_EXPORT QString ResText(const char* key, const QStringList& args);

}  // namespace ovintra::hresources
