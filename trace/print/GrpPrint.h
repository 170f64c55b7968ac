// A printed trace page: a second plot, made beside the on-screen one with
// every property copied (its data addresses included, the frame white), that
// draws one time span per page below a header of the capture's description,
// followed by a caption per labelled channel. The print layer drives it.
#pragma once

#include "GrpPrintType.h"
#include "PrintDriver.h"
#include "TraceConfig.h"

#include <QString>

#include <array>
#include <memory>

class CUiePlotCtrl;
class QWidget;

class CGrpPrint : public CGrpPrintType, public platform::PrintableView {
public:
    static constexpr int kCopyControlId = 100;
    static constexpr int kLabelBytes = 64;

    // The copy takes the on-screen plot's place and size in `parent`; the
    // channel labels start as `config`'s channel names.
    CGrpPrint(int kind, QWidget* parent, const CUiePlotCtrl& screen, const STraceConfig& config);
    ~CGrpPrint() override;

    CUiePlotCtrl& Copy() const { return *m_copy; }
    bool HasKind() const { return m_hasKind; }
    // 0 until a job begins.
    int PageCount() const { return m_pageCount; }
    // The on-screen plot's time span when this object was made, in ms.
    int PagingValue() const { return m_paging; }
    const QString& ChannelLabel(int slot) const { return m_labels.at(static_cast<std::size_t>(slot)); }
    void SetChannelLabel(int slot, const QString& text);

    // Redraws the copy scrolled to page `page` (1-based).
    void MoveToPage(int page);
    // The time spans the copy's bound samples cover, at least 1.
    int CountPages() const;

    // A label cut to 64 bytes of UTF-8, never inside a character.
    static QString CutLabel(const QString& text);

    bool OnPreparePrinting(platform::CPrintInfo& info) override;
    void OnBeginPrinting(platform::PrintContext& dc, platform::CPrintInfo& info) override;
    void OnPrint(platform::PrintContext& dc, platform::CPrintInfo& info) override;

private:
    void PrintHeader(platform::PrintContext& dc, int lineHeight) const;
    void PrintChannels(platform::PrintContext& dc, int top, int lineHeight) const;

    std::unique_ptr<CUiePlotCtrl> m_copy;
    bool m_hasKind = false;
    int m_pageCount = 0;
    int m_paging = 0;
    std::array<QString, 8> m_labels;
};
