// A loaded file's card: per image its header, what d88cut recognises, its
// files and its sector map; the cut files as a zip with d88cut's warnings
// beside the button, and d88info's text report on demand.
import { zipSync } from 'fflate';
import { download, element, stem } from './dom.js';
import { hexByte, sectorMap } from './sector_map.js';
import { textPart } from './text_report.js';

const shiftJis = new TextDecoder('shift_jis');
let reasons = 0;  // ids for the reasons the buttons point to

function headerLine(image) {
  let line = `image ${image.index}: offset ${image.offset}, disk size ${image.disk_size}, media ${hexByte(image.media)} (${image.media_name}), name "${image.name}"`;
  // As the text report words it: 0x10 is the format's write-protected mark.
  if (image.write_protect === 0x10) line += ', write-protected';
  else if (image.write_protect !== 0) line += `, write-protect byte ${hexByte(image.write_protect)}`;
  if (image.in_file < image.disk_size) line += `, only ${image.in_file} of its ${image.disk_size} bytes in the file`;
  return line;
}

function readErrorWords(errors, sectors) {
  return `read error${errors === 1 ? '' : 's'} in ${errors} of ${sectors} sector${sectors === 1 ? '' : 's'}`;
}

// complete, complete with read errors, damaged, not cut.
function stateCell(file) {
  if (file.state === 'complete' && file.read_errors > 0)
    return element('td', { class: 'state state-errors' }, [`complete; ${readErrorWords(file.read_errors, file.sectors)}`]);
  if (file.state === 'complete') return element('td', { class: 'state state-complete' }, ['complete']);
  if (file.state === 'damaged') {
    const words = `damaged, ${file.readable} of ${file.length} bytes readable`;
    const errors = file.read_errors > 0 ? `; ${readErrorWords(file.read_errors, file.sectors)}` : '';
    return element('td', { class: 'state state-damaged' }, [words + errors]);
  }
  return element('td', { class: 'state state-not-cut' }, ['not cut, first sector missing']);
}

function filesTable(image) {
  const head = element('tr', {}, ['file', 'track', 'R', 'length', 'state'].map((t) => element('th', { scope: 'col' }, [t])));
  const rows = image.files.map((file) =>
    element('tr', {}, [
      element('th', { scope: 'row' }, [file.name]),
      element('td', {}, [String(file.track)]),
      element('td', {}, [String(file.r)]),
      element('td', {}, [String(file.length)]),
      stateCell(file),
    ]),
  );
  return element('table', { class: 'files' }, [element('thead', {}, [head]), element('tbody', {}, rows)]);
}

function imageSection(image, open) {
  const recognition = image.recognised
    ? element('p', { class: 'recognised' }, [`recognised as ${image.recognised}: ${image.brief.slice(image.recognised.length + 2)}`])
    : element('p', { class: 'not-recognised' }, [`not recognised: ${image.not_recognised}`]);
  const section = element('details', { class: 'image', open }, [
    // The verdict beside the header tells a closed image's state at a glance.
    element('summary', {}, [element('code', {}, [headerLine(image)]), element('span', { class: 'image-verdict' }, [image.brief])]),
    recognition,
    element('p', {}, [`tracks: ${image.tracks_present.length} present`]),
  ]);
  if (image.files.length > 0) section.append(filesTable(image));
  // Drawn when first opened: a file of 64 images has 64 maps.
  let drawn = false;
  const draw = () => {
    if (drawn || !section.open) return;
    drawn = true;
    section.append(sectorMap(image));
  };
  section.addEventListener('toggle', draw);
  draw();
  return section;
}

// Why a cut writes nothing, from the report.
function nothingToCutReason(report) {
  if (report.images.length === 0) return 'Nothing to cut: the file holds no D88 image.';
  if (!report.images.some((image) => image.recognised))
    return 'Nothing to cut: no image is Disk A, Disk B, Disk C or Utility Vol.1.';
  return "Nothing to cut: no file's first sector could be read.";
}

function cutPart(file, report, run) {
  const part = element('div', { class: 'cut' });
  const button = element('button', { type: 'button', 'data-action': 'download' }, [`Download ${stem(file.name)}.zip`]);
  part.append(button);
  if (run.files.length === 0) {
    button.disabled = true;
    const reason = element('span', { class: 'reason', id: `reason-${++reasons}` }, [nothingToCutReason(report)]);
    button.setAttribute('aria-describedby', reason.id);
    part.append(reason);
  } else {
    button.addEventListener('click', () => {
      const entries = Object.fromEntries(run.files.map((f) => [f.name, f.bytes]));
      download(`${stem(file.name)}.zip`, zipSync(entries), 'application/zip');
    });
    part.append(element('span', { class: 'cut-count' }, [` ${run.files.length} file${run.files.length === 1 ? '' : 's'}`]));
  }
  const warnings = shiftJis.decode(run.stderr);
  if (warnings) part.append(element('pre', { class: 'warnings', role: 'note' }, [warnings]));
  const said = shiftJis.decode(run.stdout);
  if (said)
    part.append(element('details', { class: 'cut-output' }, [element('summary', {}, ["d88cut's output"]), element('pre', {}, [said])]));
  return part;
}

export function workingCard(file) {
  return element('article', { class: 'card', 'data-file': file.name, 'aria-busy': 'true' }, [
    element('h2', {}, [file.name]),
    element('p', { class: 'working' }, ['Working…']),
  ]);
}

export function failedCard(file, message) {
  return element('article', { class: 'card', 'data-file': file.name }, [
    element('h2', {}, [file.name]),
    element('p', { class: 'error', role: 'alert' }, [message]),
  ]);
}

// The card of `file` from inspect's {json, text} and cut's result.
export function fileCard(file, inspection, run, lang) {
  const report = JSON.parse(inspection.json);
  const card = element('article', { class: 'card', 'data-file': file.name }, [
    element('h2', {}, [file.name, element('span', { class: 'size' }, [` ${file.bytes.length.toLocaleString('en')} bytes`])]),
  ]);
  if (report.images.length === 0) card.append(element('p', { class: 'no-images' }, ['no images']));
  report.images.forEach((image, i) => card.append(imageSection(image, report.images.length <= 4 || i === 0)));
  if (report.trailing_bytes > 0 && report.images.length > 0)
    card.append(element('p', {}, [`trailing: ${report.trailing_bytes} bytes after image ${report.images.length - 1} are not read`]));
  card.append(cutPart(file, report, run), textPart(inspection.text, file.name, lang));
  return card;
}
