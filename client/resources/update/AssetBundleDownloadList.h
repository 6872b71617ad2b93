/*
 * Keeps two lists of rows, all resources and those still to fetch, with a running byte total
 * beside each. The totals change along with the lists, so asking for a size never walks the rows.
 */
#pragma once

#include <cstdint>
#include <vector>

#include "client/resources/update/VersionRecords.h"

namespace Hzn::Framework::Managers {

/// The outcome of comparing one version list with what the device holds.
class AssetBundleDownloadList {
public:
    void AddResourceInfo(ResItemRow row) {
        // The size is read before the row is moved from.
        m_allResourceSize += row->resSize;
        m_allResource.push_back(std::move(row));
    }

    void AddDownloadInfo(ResItemRow row) {
        m_needDownloadSize += row->resSize;
        m_needDownloadList.push_back(std::move(row));
    }

    /// The row's file has arrived.
    void RemoveDownloadInfo(const ResItemRow& row) {
        // A row that isn't listed leaves the total alone, so reporting the same arrival twice
        // subtracts once.
        if (std::erase(m_needDownloadList, row) != 0) m_needDownloadSize -= row->resSize;
    }

    const std::vector<ResItemRow>& NeedDownloadList() const { return m_needDownloadList; }
    std::int64_t GetNeedDownloadSize() const { return m_needDownloadSize; }
    std::int64_t GetAllResourceSize() const { return m_allResourceSize; }

private:
    std::vector<ResItemRow> m_allResource;
    std::vector<ResItemRow> m_needDownloadList;
    std::int64_t m_allResourceSize = 0;
    std::int64_t m_needDownloadSize = 0;
};

}  // namespace Hzn::Framework::Managers
