// The source of a new parameter set: a drive model, a file, or the drive of
// a connection entry. For the drive source it also prepares the new set's
// model text and option (parameter group) flags from the drive, and lets the
// user choose groups. The main frame reads the results and opens the document.
#pragma once

#include "ParaSetRecord.h"
#include "UieFileAmpBase.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

class CUieFileAmpDlg : public CUieFileAmpBase {
    Q_OBJECT
public:
    static constexpr int kMaxGroups = cindral::kOptionFlagCount;
    using GroupFlags = std::array<int, kMaxGroups>;

    explicit CUieFileAmpDlg(QWidget* parent);
    ~CUieFileAmpDlg() override;

    int GetModelKind() const { return m_nModelKind; }
    // The model text, 259 characters at most.
    std::string GetModelName() const;
    int GetOptionCount() const { return m_nGroupCount; }
    const GroupFlags& GetGroupFlags() const { return m_groupFlags; }
    int GetAllGroups() const { return m_bAllGroups; }
    std::uint32_t GetGroupMask() const { return m_nGroupMask; }
    const SPrdPara_Data& WorkSet() const { return *m_pWorkSet; }

    // Builds the work set for the model of the current connection entry's
    // drive and counts its groups; 0 on success, else the failure's code.
    // The drive is asked as a drive command; kCancelled when the dialog was
    // closed meanwhile, which the caller then leaves alone.
    int PrepareFromDrive();
    void ShowPreparationFailure(int rc);

    void accept() override;

protected:
    void OnInitDialog() override;
    void OnSourceRadio(int source) override;
    void OnDriveChanged() override;

private:
    void OnModelChanged(int index);
    void OnOptions();
    void ReadGroupMask();
    // The groups the configuration switches on cannot be left off.
    void ForceMaskedGroups();
    // Takes the model text of model table row `row`; a failure keeps the old one.
    void TakeModelText(int row);

    std::unique_ptr<SPrdPara_Data> m_pWorkSet;
    std::unique_ptr<SPrdOptionRecord[]> m_pOptionList;
    std::uint32_t m_optionListHandle = 0;
    GroupFlags m_groupFlags{};
    int m_bAllGroups = 0;
    int m_nModelKind = 0;
    int m_nFirstEntry = 1;
    int m_nEntryCount = 0;
    int m_nGroupCount = 0;
    std::uint32_t m_nGroupMask = 0;
    std::string m_modelText;
    std::array<int, 4> m_modelMap{};
};
