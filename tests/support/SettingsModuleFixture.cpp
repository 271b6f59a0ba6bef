/*
 * Builds one query over hostsettings with its labelled fields and common handlers, then starts the
 * data module, which adds the test's own rules.
 */
#include "SettingsModuleFixture.h"

namespace ovintra::test {

TSettingsDM::TSettingsDM(std::function<void(TSettingsDM&)> rules) : FRules(std::move(rules)) {
    SettingsZQ = &CreateQuery("SettingsZQ");
    SettingsZQ->SetSQL("SELECT hostsettingsid, section, ident, value FROM hostsettings ORDER BY hostsettingsid");
    SettingsZQ->AddField<db::TLargeintField>("hostsettingsid");
    SettingsZQ->AddField<db::TStringField>("section", 100).SetDisplayLabel("Odeljak");
    SettingsZQ->AddField<db::TStringField>("ident", 100).SetDisplayLabel("Ključ");
    SettingsZQ->AddField<db::TStringField>("value", 4000).SetDisplayLabel("Vrednost");
    SettingsZQ->BeforePost = [this](db::TDataSet& ds) { CommonBeforePost(ds); };
    SettingsZQ->BeforeDelete = [this](db::TDataSet& ds) { CommonBeforeDelete(ds); };
    // Comes last, so that rules added during creation find the query and its fields in place.
    DataModuleCreate();
}

void TSettingsDM::CreateFieldValidations() {
    // Calling an empty std::function throws, so a test without rules stops here.
    if (FRules) FRules(*this);
}

}  // namespace ovintra::test
