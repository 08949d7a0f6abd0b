// Start-up and memory of the program against a bare WebKitGTK window, in one interleaved series.
//   node medir.mjs <kelvora> <sonda> <bare page folder> <work dir> <runs>
// Three programs: the bare WebKitGTK probe, the program on a bare page (its own cost), and the program
// on its real page.
// Time: from spawn to the first screen painted. Memory: after that plus a settle second, RSS and PSS
// summed over the process and its children (the web and network processes).
import { spawn } from 'node:child_process';
import { existsSync, mkdirSync, readFileSync, readdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';

const [programa, sonda, paginaMinima, trabalho, voltasTexto] = process.argv.slice(2);
const voltas = Number(voltasTexto ?? 8);

// Baseline from the platform notes (bare WebKitGTK probe, same VM type), by renderer.
const referencia = {
  'dmabuf-desligado': { frio: 884, morno: 693, pss: 193, rss: 362 },
  'dmabuf-ligado': { frio: 1046, morno: 902, pss: 260, rss: 435 },
  padrao: { frio: 1046, morno: 902, pss: 260, rss: 435 },
};

let frio = false;
function limparCache() {
  try {
    writeFileSync('/proc/sys/vm/drop_caches', '3');
    return true;
  } catch {
    return false;
  }
}

const dormir = (ms) => new Promise((r) => setTimeout(r, ms));

function filhos(pid) {
  const todos = [];
  for (const nome of readdirSync('/proc')) {
    if (!/^\d+$/.test(nome)) continue;
    try {
      const stat = readFileSync(`/proc/${nome}/stat`, 'utf8');
      const ppid = Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
      todos.push([Number(nome), ppid]);
    } catch {}
  }
  const arvore = [pid];
  for (let i = 0; i < arvore.length; i++) for (const [p, pai] of todos) if (pai === arvore[i]) arvore.push(p);
  return arvore;
}

function memoria(pid) {
  let rss = 0, pss = 0;
  for (const p of filhos(pid)) {
    try {
      const rollup = readFileSync(`/proc/${p}/smaps_rollup`, 'utf8');
      rss += Number(/^Rss:\s+(\d+)/m.exec(rollup)?.[1] ?? 0);
      pss += Number(/^Pss:\s+(\d+)/m.exec(rollup)?.[1] ?? 0);
    } catch {}
  }
  return { rss: rss / 1024, pss: pss / 1024 };
}

async function medir(binario, args, env, rotulo) {
  const pasta = join(trabalho, `${rotulo}-${Date.now()}`);
  mkdirSync(pasta, { recursive: true });
  const marcas = join(pasta, 'marcas.txt');
  const ambiente = { ...env, XDG_CONFIG_HOME: join(pasta, 'c'), XDG_DATA_HOME: join(pasta, 'd'), XDG_CACHE_HOME: join(pasta, 'k') };
  if (frio) limparCache();
  const inicio = Date.now() * 1000;
  const p = spawn(binario, [...args(marcas)], { env: ambiente, stdio: 'ignore' });
  const limite = Date.now() + 60_000;
  let linhas = {};
  while (Date.now() < limite) {
    if (existsSync(marcas)) {
      linhas = Object.fromEntries(readFileSync(marcas, 'utf8').trim().split('\n').map((l) => l.split(' ')).map(([n, t]) => [n, Number(t)]));
      if (linhas['primeira-tela']) break;
    }
    await dormir(20);
  }
  await dormir(1000);
  const mem = memoria(p.pid);
  await new Promise((r) => {
    p.once('exit', r);
    p.kill('SIGTERM');
  });
  const ms = (n) => (linhas[n] ? (linhas[n] - inicio) / 1000 : NaN);
  return { main: ms('main'), carregada: ms('carregada'), tela: ms('primeira-tela'), ...mem };
}

const mediana = (xs) => {
  const v = xs.filter(Number.isFinite).sort((a, b) => a - b);
  return v.length ? v[Math.floor((v.length - 1) / 2)] : NaN;
};

frio = limparCache();
const base = { ...process.env, NO_AT_BRIDGE: '1', GSETTINGS_BACKEND: 'memory', DBUS_SESSION_BUS_ADDRESS: `unix:path=${join(trabalho, 'sem-barramento')}` };
// Both renderers forced (WebKit reads "0" as on), then nothing set: each program's own choice (the
// program turns the DMABUF renderer off where there is no GPU render node).
const configuracoes = {
  'dmabuf-desligado': { ...base, WEBKIT_DISABLE_DMABUF_RENDERER: '1' },
  'dmabuf-ligado': { ...base, WEBKIT_DISABLE_DMABUF_RENDERER: '0' },
  padrao: base,
};
const resultados = {};
for (let i = 0; i < voltas; i++) {
  for (const [nome, env] of Object.entries(configuracoes)) {
    for (const [quem, binario, args] of [
      ['sonda', sonda, (m) => [m]],
      ['kelvora-vazio', programa, (m) => ['--marks', m, '--test-page', paginaMinima]],
      ['kelvora', programa, (m) => ['--marks', m]],
    ]) {
      const r = await medir(binario, args, env, `${nome}-${quem}`);
      ((resultados[nome] ??= {})[quem] ??= []).push(r);
    }
  }
}

const linhas = [];
const f = (x, d = 0) => (Number.isFinite(x) ? x.toFixed(d) : '—');
linhas.push(`Kelvora desktop host benchmark — ${voltas} interleaved runs, ${frio ? 'cold' : 'warm'} page cache, Xvfb, no WM`);
linhas.push('');
linhas.push('config            program        main ms  loaded ms  first screen ms  RSS MiB  PSS MiB');
const resumo = {};
for (const [nome, porQuem] of Object.entries(resultados)) {
  for (const [quem, rs] of Object.entries(porQuem)) {
    const m = { main: mediana(rs.map((r) => r.main)), carregada: mediana(rs.map((r) => r.carregada)), tela: mediana(rs.map((r) => r.tela)), rss: mediana(rs.map((r) => r.rss)), pss: mediana(rs.map((r) => r.pss)) };
    (resumo[nome] ??= {})[quem] = m;
    linhas.push(`${nome.padEnd(17)} ${quem.padEnd(14)} ${f(m.main).padStart(7)}  ${f(m.carregada).padStart(9)}  ${f(m.tela).padStart(15)}  ${f(m.rss).padStart(7)}  ${f(m.pss).padStart(7)}`);
  }
}
linhas.push('');
linhas.push('Ratios (Kelvora ÷ reference): first screen, PSS, RSS');
for (const [nome, m] of Object.entries(resumo)) {
  const ref = referencia[nome];
  const k = m.kelvora;
  const s = m.sonda;
  const v = m['kelvora-vazio'];
  linhas.push(`${nome}: vs documented baseline ${f(k.tela / (frio ? ref.frio : ref.morno), 2)} / ${f(k.pss / ref.pss, 2)} / ${f(k.rss / ref.rss, 2)};` +
    ` vs bare probe in this run ${f(k.tela / s.tela, 2)} / ${f(k.pss / s.pss, 2)} / ${f(k.rss / s.rss, 2)};` +
    ` program on a bare page vs bare probe ${f(v.tela / s.tela, 2)} / ${f(v.pss / s.pss, 2)} / ${f(v.rss / s.rss, 2)}`);
}
const texto = linhas.join('\n');
console.log(texto);
writeFileSync(join(process.env.KELVORA_RESULTS ?? trabalho, 'host-bench.txt'), texto + '\n');
writeFileSync(join(process.env.KELVORA_RESULTS ?? trabalho, 'host-bench.json'), JSON.stringify({ frio, voltas, resumo, resultados }, null, 2));
