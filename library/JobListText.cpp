#include "library/JobListText.h"

#include <QList>
#include <algorithm>

namespace {

constexpr QByteArrayView Header = "Quorvel jobs 1";

QByteArrayView KindWord(GameJobKind kind)
{
    return kind == GameJobKind::Update ? "Update" : "Install";
}

// Folder names of the catalog: plain names, no separator, no blank at either end.
bool PlainFolderName(QByteArrayView name)
{
    return !name.isEmpty() && name != "." && name != ".." && !name.contains('/') && !name.contains('\\')
        && !name.contains('\0') && name.trimmed().size() == name.size();
}

} // namespace

namespace JobListText {

QByteArray Write(const std::vector<ListedJob> &jobs)
{
    QByteArray text = Header.toByteArray() + '\n';
    for (const ListedJob &job : jobs) {
        if ((job.Kind != GameJobKind::Install && job.Kind != GameJobKind::Update)
            || !PlainFolderName(QByteArrayView(job.FolderName)) || QByteArrayView(job.FolderName).contains('\n'))
            continue;
        text += KindWord(job.Kind).toByteArray() + ' ' + (job.How == ListedJobState::Paused ? "Paused" : "Queued")
              + ' ' + QByteArray::fromStdString(job.FolderName) + '\n';
    }
    return text;
}

std::vector<ListedJob> Read(QByteArrayView text)
{
    std::vector<ListedJob> jobs;
    const QList<QByteArray> lines = text.toByteArray().split('\n');
    if (lines.isEmpty() || lines.front() != Header)
        return jobs;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray &line = lines[i];
        const qsizetype first = line.indexOf(' ');
        const qsizetype second = first < 0 ? -1 : line.indexOf(' ', first + 1);
        if (second < 0)
            continue;
        const QByteArrayView kind = QByteArrayView(line).first(first);
        const QByteArrayView state = QByteArrayView(line).sliced(first + 1, second - first - 1);
        const QByteArrayView folder = QByteArrayView(line).sliced(second + 1);
        ListedJob job;
        if (kind == "Install")
            job.Kind = GameJobKind::Install;
        else if (kind == "Update")
            job.Kind = GameJobKind::Update;
        else
            continue;
        if (state == "Paused")
            job.How = ListedJobState::Paused;
        else if (state != "Queued")
            continue;
        if (!PlainFolderName(folder))
            continue;
        job.FolderName = folder.toByteArray().toStdString();
        if (std::none_of(jobs.begin(), jobs.end(), [&](const ListedJob &j) { return j.FolderName == job.FolderName; }))
            jobs.push_back(std::move(job));
    }
    return jobs;
}

} // namespace JobListText
