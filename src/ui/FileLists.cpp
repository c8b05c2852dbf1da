// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/FileLists.h"

#include "core/FilePath.h"
#include "core/FolderListing.h"
#include "platform/Prompter.h"
#include "ui/Twips.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QStorageInfo>
#include <QStyle>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// Sorted without regard to case, a name that differs only in case after its twin; each name folded
// once, not again at every comparison: a crowded folder's hundred thousand names are sorted at once.
QStringList sortedByName(QStringList names) {
    std::vector<std::pair<QString, QString>> keyed;
    keyed.reserve(static_cast<std::size_t>(names.size()));
    for (QString& name : names) {
        QString key = name.toCaseFolded();
        keyed.emplace_back(std::move(key), std::move(name));
    }
    std::sort(keyed.begin(), keyed.end());
    QStringList sorted;
    sorted.reserve(names.size());
    for (auto& [key, name] : keyed) sorted.append(std::move(name));
    return sorted;
}

QString clean(const QString& path) {
    return QDir::cleanPath(QDir(path).absolutePath());
}

bool isEnter(const QKeyEvent* e) {
    return (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && !(e->modifiers() & ~Qt::KeypadModifier);
}

// Whether `root` (a folder, Qt form) holds `path`.
bool holds(const QString& root, const QString& path) {
    if (root == path)
        return true;
    const QString prefix = root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/');
    return path.startsWith(prefix);
}

constexpr int PathRole = Qt::UserRole;

// Whether `name` matches the wildcard `pattern` ('*' any run of characters, '?' any one; the lists'
// patterns are "*.vdb" and "*.*"), without regard to case, as QDir's name filters match. Matched here
// because a regular expression loads and starts PCRE2 for two fixed patterns.
bool matches(QStringView name, QStringView pattern) {
    const auto same = [](QChar a, QChar b) { return a == b || a.toCaseFolded() == b.toCaseFolded(); };
    qsizetype n = 0;
    qsizetype p = 0;
    qsizetype star = -1;
    qsizetype resume = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == QLatin1Char('*')) {
            star = p++;
            resume = n;
        } else if (p < pattern.size() && (pattern[p] == QLatin1Char('?') || same(pattern[p], name[n]))) {
            ++n;
            ++p;
        } else if (star >= 0) {
            p = star + 1;
            n = ++resume;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == QLatin1Char('*')) ++p;
    return p == pattern.size();
}

}  // namespace

// ---------------------------------------------------------------------------------------------------
// DriveList

DriveList::DriveList(QWidget* parent) : QComboBox(parent) {
    setEditable(false);
    connect(this, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!quiet_ && index >= 0)
            emit driveChanged(itemData(index).toString());
    });
    refresh();
}

void DriveList::refresh() {
    QStringList roots;
    for (const QStorageInfo& v : QStorageInfo::mountedVolumes()) {
        // Bind mounts of single files and volumes that are not ready are no drives to browse.
        if (!v.isValid() || !v.isReady() || !QFileInfo(v.rootPath()).isDir())
            continue;
        const QString root = clean(v.rootPath());
        if (!roots.contains(root))
            roots.append(root);
    }
    std::sort(roots.begin(), roots.end());
    if (roots.isEmpty())
        roots.append(QDir::rootPath());
    fill(roots);
}

void DriveList::setRoots(const QStringList& roots) {
    QStringList cleaned;
    for (const QString& r : roots) cleaned.append(clean(r));
    fill(cleaned);
}

void DriveList::fill(QStringList roots) {
    const QString root = clean(QDir::rootPath());
    if (const qsizetype i = roots.indexOf(root); i > 0)
        roots.move(i, 0);
    const QString keep = drive();
    quiet_ = true;
    clear();
    for (const QString& r : roots) addItem(QDir::toNativeSeparators(r), r);
    const int found = findData(keep);
    setCurrentIndex(found >= 0 ? found : (count() > 0 ? 0 : -1));
    quiet_ = false;
}

QStringList DriveList::roots() const {
    QStringList out;
    for (int i = 0; i < count(); ++i) out.append(itemData(i).toString());
    return out;
}

QString DriveList::drive() const {
    return currentIndex() >= 0 ? itemData(currentIndex()).toString() : QString();
}

QString DriveList::rootFor(const QString& path) const {
    const QString p = clean(path);
    QString best;
    for (const QString& r : roots())
        if (holds(r, p) && r.size() > best.size())
            best = r;
    return best;
}

bool DriveList::setDriveFor(const QString& path) {
    const int index = findData(rootFor(path));
    if (index < 0)
        return false;
    quiet_ = true;
    setCurrentIndex(index);
    quiet_ = false;
    return true;
}

bool DriveList::canRead(const QString& root) {
    const QFileInfo info(root);
    return info.isDir() && info.isReadable() && QDir(root).isReadable();
}

// ---------------------------------------------------------------------------------------------------
// DirectoryList

DirectoryList::DirectoryList(QWidget* parent) : QTreeWidget(parent) {
    setHeaderHidden(true);
    setColumnCount(1);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setExpandsOnDoubleClick(false);
    setIndentation(12);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformRowHeights(true);
    connect(this, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) { activate(item); });
}

bool DirectoryList::setPath(const QString& dir) {
    const QString p = clean(dir);
    const QFileInfo info(p);
    if (dir.isEmpty() || !info.isDir() || !info.isReadable() || !QDir(p).isReadable())
        return false;
    path_ = p;
    rebuild();
    emit pathChanged(path_);
    return true;
}

void DirectoryList::refresh() {
    if (path_.isEmpty())
        return;
    // A folder removed since it was shown: its nearest parent that is still there, rather than an
    // empty list.
    for (QString gone = path_; !QDir(path_).isReadable();) {
        const QString up = QFileInfo(gone).path();
        if (up == gone)
            break;
        gone = up;
        if (setPath(up))
            return;
    }
    rebuild();
}

void DirectoryList::rebuild() {
    clear();
    const QIcon open = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closed = style()->standardIcon(QStyle::SP_DirClosedIcon);

    // The chain of ancestors, the file-system root first.
    QStringList chain;
    for (QDir d(path_);;) {
        chain.prepend(d.absolutePath());
        if (d.isRoot() || !d.cdUp())
            break;
    }
    QTreeWidgetItem* parentItem = nullptr;
    for (const QString& p : chain) {
        const QString name = QDir(p).isRoot() ? QDir::toNativeSeparators(p) : QFileInfo(p).fileName();
        auto* item = parentItem ? new QTreeWidgetItem(parentItem, {name}) : new QTreeWidgetItem(this, {name});
        item->setData(0, PathRole, p);
        item->setIcon(0, open);
        parentItem = item;
    }
    QTreeWidgetItem* current = parentItem;
    for (const QString& sub : sortedByName(FolderListing::folders(path_))) {
        auto* item = new QTreeWidgetItem(current, {sub});
        item->setData(0, PathRole, clean(path_ + QLatin1Char('/') + sub));
        item->setIcon(0, closed);
    }
    expandAll();
    if (current) {
        setCurrentItem(current);
        scrollToItem(current);
    }
}

QStringList DirectoryList::entries() const {
    QStringList out;
    for (QTreeWidgetItemIterator it(const_cast<DirectoryList*>(this)); *it; ++it)
        out.append((*it)->data(0, PathRole).toString());
    return out;
}

QString DirectoryList::highlightedPath() const {
    const QTreeWidgetItem* item = currentItem();
    return item ? item->data(0, PathRole).toString() : QString();
}

void DirectoryList::activate(QTreeWidgetItem* item) {
    if (!item)
        return;
    const QString p = item->data(0, PathRole).toString();
    if (p != path_)
        setPath(p);
}

void DirectoryList::keyPressEvent(QKeyEvent* event) {
    if (isEnter(event) && currentItem()) {
        activate(currentItem());
        event->accept();
        return;
    }
    QTreeWidget::keyPressEvent(event);
}

// ---------------------------------------------------------------------------------------------------
// FileList

FileList::FileList(QWidget* parent) : QListWidget(parent) {
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
    connect(this, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        if (item)
            emit fileSelected(item->text());
    });
    connect(this, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        if (item)
            emit fileActivated(item->text());
    });
}

bool FileList::setPath(const QString& dir) {
    path_ = dir.isEmpty() ? QString() : clean(dir);
    list(QString());
    return !path_.isEmpty() && QDir(path_).isReadable();
}

void FileList::setPattern(const QString& pattern) {
    pattern_ = pattern;
    list(selectedName());
}

void FileList::refresh() {
    list(selectedName());
}

void FileList::list(const QString& keep) {
    clear();
    names_.clear();
    if (path_.isEmpty())
        return;
    QStringList filters;
    for (const QString& p : pattern_.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString t = p.trimmed();
        filters.append(t == QLatin1String("*.*") ? QStringLiteral("*") : t);
    }
    if (filters.isEmpty())
        filters.append(QStringLiteral("*"));
    // Read as the system's bytes: Qt's own listing leaves out a name that is no UTF-8, which is shown
    // here with a replacement mark and opened by what it really is.
    QStringList matching;
    for (QString& name : FolderListing::files(path_))
        if (std::any_of(filters.begin(), filters.end(), [&](const QString& f) { return matches(name, f); }))
            matching.append(std::move(name));
    QStringList found = sortedByName(std::move(matching));
    // Shown in one insertion (one at a time, a hundred thousand cost as much again as the listing).
    QStringList shown;
    shown.reserve(found.size());
    for (const QString& name : found) shown.append(FilePath::shown(name));
    addItems(shown);
    names_ = std::move(found);
    if (!keep.isEmpty())
        selectName(keep);
}

QString FileList::selectedName() const {
    const QList<QListWidgetItem*> sel = selectedItems();
    return sel.isEmpty() ? QString() : sel.first()->text();
}

QString FileList::selectedFileName() const {
    const QList<QListWidgetItem*> sel = selectedItems();
    const int at = sel.isEmpty() ? -1 : row(sel.first());
    return at >= 0 && at < names_.size() ? names_.at(at) : QString();
}

bool FileList::selectName(const QString& name) {
    for (int i = 0; i < count(); ++i) {
        if (item(i)->text() == name) {
            setCurrentRow(i);
            return true;
        }
    }
    clearSelection();
    return false;
}

QStringList FileList::names() const {
    QStringList out;
    for (int i = 0; i < count(); ++i) out.append(item(i)->text());
    return out;
}

void FileList::keyPressEvent(QKeyEvent* event) {
    if (isEnter(event)) {
        if (const QString name = selectedName(); !name.isEmpty()) {
            emit fileActivated(name);
            event->accept();
            return;
        }
        QListWidget::keyPressEvent(event);
        return;
    }
    const QString before = selectedName();
    // Tabbing in frames a file without selecting it; the first arrow key selects that one, as a
    // click on it would, rather than moving past it.
    const int key = event->key();
    const bool step = key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_Left || key == Qt::Key_Right;
    if (step && before.isEmpty() && count() > 0 && !(event->modifiers() & ~Qt::KeypadModifier)) {
        setCurrentRow(currentRow() >= 0 ? currentRow() : 0, QItemSelectionModel::ClearAndSelect);
        event->accept();
    } else {
        QListWidget::keyPressEvent(event);
        // Any other move that leaves a file framed but not selected (Home, End, type-ahead) selects it.
        if (QListWidgetItem* at = currentItem();
            at && selectedItems().isEmpty() && event->isAccepted() &&
            (step || !event->text().isEmpty() || key == Qt::Key_Home || key == Qt::Key_End || key == Qt::Key_PageUp ||
             key == Qt::Key_PageDown))
            at->setSelected(true);
    }
    if (const QString after = selectedName(); !after.isEmpty() && after != before)
        emit fileSelected(after);
}

FileListGroup::FileListGroup(QWidget* parent, const Places& places, Prompter& prompter)
    : QObject(parent),
      files_(new FileList(parent)),
      directories_(new DirectoryList(parent)),
      drive_(new DriveList(parent)),
      prompter_(prompter) {
    const auto place = [](QWidget* w, const char* name, const QRect& r, const char* accessible) {
        w->setObjectName(QString::fromLatin1(name));
        w->setGeometry(Twips::rect(r.x(), r.y(), r.width(), r.height()));
        w->setAccessibleName(QString::fromLatin1(accessible));
    };
    place(files_, "filFiles", places.files, "Files");
    place(directories_, "dirDirectory", places.directories, "Directories");
    place(drive_, "drvDrive", places.drive, "Drive");
    connect(drive_, &DriveList::driveChanged, this, &FileListGroup::driveChanged);
    connect(directories_, &DirectoryList::pathChanged, this, &FileListGroup::directoryChanged);
}

void FileListGroup::show(const QString& dir) {
    directories_->setPath(dir);
}

void FileListGroup::attach(QLineEdit* name, QWidget* type, QAbstractButton* ok, QAbstractButton* cancel) const {
    QWidget* const chain[] = {name, files_, type, directories_, drive_, ok, cancel};
    for (std::size_t i = 1; i < std::size(chain); ++i) QWidget::setTabOrder(chain[i - 1], chain[i]);
    if (auto* button = qobject_cast<QPushButton*>(ok))
        button->setDefault(true);
    connect(files_, &FileList::fileSelected, name, &QLineEdit::setText);
    connect(files_, &FileList::fileActivated, ok, [name, ok](const QString& file) {
        name->setText(file);
        ok->click();
    });
}

void FileListGroup::refresh() {
    drive_->refresh();
    drive_->setDriveFor(directories_->path());
    directories_->refresh();
    files_->refresh();
}

QString FileListGroup::directory() const {
    QString dir = QDir::toNativeSeparators(files_->path());
    if (!dir.endsWith(QDir::separator()))
        dir += QDir::separator();
    return dir;
}

QString FileListGroup::pathFor(const QString& typed) const {
    // The name picked is the file's own, which may differ from what is shown of it.
    if (typed == files_->selectedName())
        return directory() + files_->selectedFileName();
    if (QDir::isRelativePath(typed))
        return directory() + typed;
    return typed;
}

void FileListGroup::driveChanged(const QString& root) {
    const QString there = directoryOnDrive_.value(root, root);
    if (DriveList::canRead(root) && (directories_->setPath(there) || directories_->setPath(root)))
        return;
    prompter_.message(QStringLiteral("Drive Error!"), QStringLiteral("Error"), Prompter::Buttons::Ok,
                      Prompter::Icon::Exclamation);
    drive_->setDriveFor(directories_->path());
}

void FileListGroup::directoryChanged(const QString& path) {
    files_->setPath(path);
    // Going up may cross onto another volume: the drive list follows the directory.
    drive_->setDriveFor(path);
    if (const QString root = drive_->rootFor(path); !root.isEmpty())
        directoryOnDrive_.insert(root, path);
}
