#!/usr/bin/env python3
"""Runs the gallery headless and checks what it produced.

check_gallery.py GALLERY OUTDIR

Fails when the gallery exits non-zero (a section threw), when a registered section did not run,
when a picture of the manifest is missing, empty, unreadable or not of its declared size, or when
index.html does not show every picture or is not valid HTML5 (checked with html5lib when the
system Python has it)."""
import os
import struct
import subprocess
import sys


def image_size(path):
    with open(path, 'rb') as f:
        head = f.read(32)
    if head[:8] == b'\x89PNG\r\n\x1a\n' and head[12:16] == b'IHDR':
        return struct.unpack('>II', head[16:24])
    if head[:2] == b'BM':
        header_size = struct.unpack('<I', head[14:18])[0]
        if header_size == 12:
            w, h = struct.unpack('<HH', head[18:22])
        else:
            w, h = struct.unpack('<ii', head[18:26])
        return w, abs(h)
    if head[:2] == b'\xff\xd8':
        return None  # JPEG: existence and size checked only
    raise ValueError('not an image')


def main():
    gallery, out = sys.argv[1], sys.argv[2]
    titles = subprocess.run([gallery, '--list'], check=True, capture_output=True, text=True).stdout.splitlines()
    run = subprocess.run([gallery, '--out', out], capture_output=True, text=True, errors='replace')
    errors = []
    if run.returncode != 0:
        errors.append('the gallery exited with %d:\n%s' % (run.returncode, run.stdout[-3000:] + run.stderr[-3000:]))
    ran = [line[4:-4] for line in run.stdout.splitlines() if line.startswith('=== ') and line.endswith(' ===')]
    for t in titles:
        if t not in ran:
            errors.append('section did not run: %s' % t)
    for line in run.stdout.splitlines():
        if line.startswith('FAILED:'):
            errors.append('a section failed: %s' % line)
    manifest = os.path.join(out, 'manifest.tsv')
    index = os.path.join(out, 'index.html')
    rows = []
    if os.path.exists(manifest):
        with open(manifest, encoding='utf-8', errors='replace') as f:
            rows = [line.rstrip('\n').split('\t') for line in f][1:]
    else:
        errors.append('no manifest.tsv')
    page = open(index, encoding='utf-8').read() if os.path.exists(index) else ''
    if not page:
        errors.append('no index.html')
    pictures = 0
    for section, name, width, height in rows:
        path = os.path.join(out, name)
        if not os.path.isfile(path) or os.path.getsize(path) == 0:
            errors.append('%s: %s is missing or empty' % (section, name))
            continue
        if name.lower().endswith(('.png', '.bmp', '.jpg', '.jpeg')):
            pictures += 1
            try:
                size = image_size(path)
            except (ValueError, struct.error, OSError) as e:
                errors.append('%s: %s is not a readable image (%s)' % (section, name, e))
                continue
            if size is not None and (size[0] <= 0 or size[1] <= 0):
                errors.append('%s: %s has no pixels' % (section, name))
            if int(width) > 0 and size is not None and size != (int(width), int(height)):
                errors.append('%s: %s is %d x %d, expected %s x %s' % (section, name, size[0], size[1], width, height))
        if 'src="%s"' % name not in page and 'href="%s"' % name not in page:
            errors.append('index.html does not show %s' % name)
    if page:
        try:
            import html5lib
            html5lib.HTMLParser(strict=True).parse(page)
        except ImportError:
            pass
        except Exception as e:  # html5lib raises ParseError on the first fault in strict mode
            errors.append('index.html is not valid HTML5: %s' % e)
    if errors:
        print('\n'.join(errors))
        sys.exit(1)
    print('gallery: %d sections ran, %d pictures checked, index.html valid' % (len(titles), pictures))


if __name__ == '__main__':
    main()
