// Adds up the JUnit files of a test run (NAME*.xml for each suite listed in "suites" as "NAME exit").
// A suite that left no results, or failed without a failing test, counts as one failure.
import { readdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';

const dir = process.argv[2];
const files = readdirSync(dir).filter((f) => f.endsWith('.xml'));

function contar(xml) {
  const n = { passed: 0, failed: 0, skipped: 0 };
  for (const [, body = ''] of xml.matchAll(/<testcase\b[^>]*?(?:\/>|>([\s\S]*?)<\/testcase>)/g)) {
    if (/<(failure|error)\b/.test(body)) n.failed++;
    else if (/<skipped\b/.test(body)) n.skipped++;
    else n.passed++;
  }
  return n;
}

const total = { passed: 0, failed: 0, skipped: 0 };
for (const line of readFileSync(join(dir, 'suites'), 'utf8').split('\n').filter(Boolean)) {
  const [name, rc] = line.split(' ');
  const mine = files.filter((f) => f === `${name}.xml` || f.startsWith(`${name}-`));
  const n = { passed: 0, failed: 0, skipped: 0 };
  for (const f of mine) {
    const c = contar(readFileSync(join(dir, f), 'utf8'));
    n.passed += c.passed;
    n.failed += c.failed;
    n.skipped += c.skipped;
  }
  if (mine.length === 0 || (rc !== '0' && n.failed === 0)) {
    console.log(`suite ${name}: exit ${rc}, ${mine.length ? 'no failing test reported' : 'no results'}`);
    n.failed++;
  }
  console.log(`suite ${name}: ${n.passed} passed, ${n.failed} failed, ${n.skipped} skipped`);
  total.passed += n.passed;
  total.failed += n.failed;
  total.skipped += n.skipped;
}
console.log(`${total.passed} passed, ${total.failed} failed` + (total.skipped ? `, ${total.skipped} skipped` : ''));
process.exit(total.failed ? 1 : 0);
