import { existsSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { afterEach, describe, expect, test } from 'vitest';
import { esperar } from './lib/espera';
import { paginaDeTeste } from './lib/pagina-teste';
import { encerrarTudo, navegadorDeTeste, novoPerfil, type Perfil } from './lib/programa';
import { Sessao } from './lib/webdriver';

let sessoes: Sessao[] = [];

async function abrir(perfil: Perfil, args: string[] = []): Promise<Sessao> {
  const s = await Sessao.abrir(perfil, args);
  sessoes.push(s);
  return s;
}

async function comPaginaDeTeste(): Promise<{ perfil: Perfil; sessao: Sessao }> {
  const perfil = novoPerfil();
  const sessao = await abrir(perfil, ['--test-page', paginaDeTeste(perfil)]);
  return { perfil, sessao };
}

/** Runs `corpo` (an async function body with `host` = window.kelvoraHost) in the page: [ok, value]. */
function naPagina<T>(sessao: Sessao, corpo: string, ...args: unknown[]): Promise<['ok' | 'erro', T]> {
  return sessao.executarAsync(
    `const done = arguments[arguments.length - 1]; const host = window.kelvoraHost;
     (async (...a) => { ${corpo} })(...Array.prototype.slice.call(arguments, 0, -1))
       .then((v) => done(['ok', v]), (e) => done(['erro', String(e && e.message)]));`,
    ...args,
  );
}

afterEach(async () => {
  for (const s of sessoes.splice(0)) await s.fechar();
  await encerrarTudo();
});

describe('página embutida', () => {
  test('abre index.html no esquema próprio, com estilos e a ponte do programa', async () => {
    const sessao = await abrir(novoPerfil());
    expect(await sessao.url()).toMatch(/^kelvora:\/\/app\/index\.html/);
    const [estado, valor] = await naPagina<unknown[]>(
      sessao,
      `const css = [...document.styleSheets].map((s) => s.cssRules.length);
       return [document.title, document.documentElement.lang, css.length > 0 && css.every((n) => n > 0),
               typeof host, Object.isFrozen(host), Object.keys(host).sort(), isSecureContext, typeof crypto.randomUUID];`,
    );
    expect(estado).toBe('ok');
    // a secure context: the page makes the ids of the rows it creates with crypto.randomUUID
    expect(valor).toEqual(['Kelvora', 'pt-BR', true, 'object', true, ['invoke', 'listen', 'openUrl', 'saveDialog'], true, 'function']);
  });

  test('o esquema entrega tipos certos com a política de conteúdo e 404 fora da tabela', async () => {
    const sessao = await abrir(novoPerfil());
    const [, respostas] = await naPagina<unknown[]>(
      sessao,
      `const ver = async (u) => { const r = await fetch(u); return [r.status, r.headers.get('content-type')]; };
       const css = document.querySelector('link[rel=stylesheet]').href;
       const js = document.querySelector('script[type=module]').src;
       const csp = (await fetch('index.html')).headers.get('content-security-policy');
       return [await ver('index.html'), await ver(css), await ver(js), await ver('nada.js'),
               await ver('kelvora://app/../../etc/passwd'), csp];`,
    );
    expect(respostas).toEqual([
      [200, 'text/html; charset=utf-8'],
      [200, 'text/css; charset=utf-8'],
      [200, 'text/javascript; charset=utf-8'],
      [404, 'text/plain; charset=utf-8'],
      [404, 'text/plain; charset=utf-8'],
      "default-src 'self'; connect-src 'self' http://127.0.0.1:54321 ws://127.0.0.1:54321; font-src 'self' data:; " +
        "img-src 'self' data: blob: http://127.0.0.1:54321; style-src 'self' 'unsafe-inline'",
    ]);
  });

  test('a política de conteúdo barra outras origens e deixa o backend', async () => {
    const sessao = await abrir(novoPerfil());
    const [, barrados] = await naPagina<string[]>(
      sessao,
      `const barrados = [];
       let avisar;
       const foraBarrado = new Promise((r) => (avisar = r));
       document.addEventListener('securitypolicyviolation', (e) => {
         barrados.push(e.blockedURI);
         if (e.blockedURI.endsWith('/fora')) avisar();
       });
       for (const u of ['http://127.0.0.1:54321/auth/v1/health', 'http://127.0.0.1:9/fora']) {
         try { await fetch(u); } catch {}
       }
       // Reports arrive in tasks of their own, in order: once the second address's is in, a block
       // of the backend would have been told before it. The bound only turns a missing report into a diff.
       await Promise.race([foraBarrado, new Promise((r) => setTimeout(r, 10000))]);
       return barrados;`,
    );
    expect(barrados).toEqual(['http://127.0.0.1:9/fora']);
  });
});

describe('ponte', () => {
  test('existe antes de qualquer script da página e não pode ser trocada', async () => {
    const { sessao } = await comPaginaDeTeste();
    const [, valor] = await naPagina<unknown[]>(
      sessao,
      `const antes = host; try { window.kelvoraHost = {}; } catch {}
       return [window.ponteNoInicio, window.kelvoraHost === antes,
               Object.getOwnPropertyDescriptor(window, 'kelvoraHost').configurable];`,
    );
    expect(valor).toEqual(['object', true, false]);
  });

  test('salvar_arquivo grava byte a byte e devolve o erro do sistema', async () => {
    const { perfil, sessao } = await comPaginaDeTeste();
    const destino = join(perfil.raiz, 'clientes.csv');
    const conteudo = '\uFEFFnome;cidade\r\nJoão;São Paulo\r\n';
    const resultados = await naPagina<unknown[]>(
      sessao,
      `const [destino, conteudo, faltando] = a;
       const tentar = (p) => p.then((v) => ['ok', v], (e) => ['erro', e.message]);
       return [await tentar(host.invoke('salvar_arquivo', { caminho: destino, conteudo })),
               await tentar(host.invoke('salvar_arquivo', { caminho: faltando, conteudo })),
               await tentar(host.invoke('salvar_arquivo', { caminho: destino })),
               await tentar(host.invoke('outro_comando', {}))];`,
      destino,
      conteudo,
      join(perfil.raiz, 'nao-existe', 'x.csv'),
    );
    expect(resultados).toEqual([
      'ok',
      [
        ['ok', null],
        ['erro', 'No such file or directory (os error 2)'],
        ['erro', 'argumento inválido `conteudo` no comando `salvar_arquivo`: ausente'],
        ['erro', 'comando desconhecido: outro_comando'],
      ],
    ]);
    expect(readFileSync(destino)).toEqual(Buffer.from(conteudo, 'utf8'));
  });

  test('o diálogo de salvar devolve o caminho escolhido, ou nada ao cancelar', async () => {
    const { perfil, sessao } = await comPaginaDeTeste();
    const { janelas, teclas } = await import('./lib/x11');
    const escolha = naPagina<string | null>(
      sessao,
      `return host.saveDialog({ defaultPath: 'clientes.csv', filters: [{ name: 'CSV', extensions: ['csv'] }] });`,
    );
    const dialogo = await esperar('diálogo "Salvar"', () => janelas(/^Salvar$/)[0]);
    teclas(dialogo, 'Return');
    expect(await escolha).toEqual(['ok', join(perfil.raiz, 'clientes.csv')]);

    const cancelada = naPagina<string | null>(sessao, `return host.saveDialog({ defaultPath: 'x.csv' });`);
    const outro = await esperar('diálogo "Salvar" de novo', () => janelas(/^Salvar$/)[0]);
    teclas(outro, 'Escape');
    expect(await cancelada).toEqual(['ok', null]);
  });

  test('openUrl só aceita http, https, mailto e tel', async () => {
    const { perfil, sessao } = await comPaginaDeTeste();
    const registro = navegadorDeTeste(perfil);
    const [, resultados] = await naPagina<string[]>(
      sessao,
      `const r = [];
       for (const u of ['javascript:alert(1)', 'file:///etc/passwd', 'kelvora://app/index.html', 'https://ostrevin.com.br/x']) {
         r.push(await host.openUrl(u).then(() => 'aberto', (e) => e.message));
       }
       return r;`,
    );
    const negado = 'endereço não permitido: só http, https, mailto e tel';
    expect(resultados).toEqual([negado, negado, negado, 'aberto']);
    await esperar('navegador chamado', () => existsSync(registro));
    expect(readFileSync(registro, 'utf8')).toBe('https://ostrevin.com.br/x\n');
  });
});

describe('links e navegação', () => {
  test('link target=_blank https vai para o navegador; file: fica na página', async () => {
    const { perfil, sessao } = await comPaginaDeTeste();
    const registro = navegadorDeTeste(perfil);
    await sessao.executar(
      `for (const [id, href] of [['arquivo', 'file:///etc/hostname'], ['site', 'https://ostrevin.com.br/ajuda']]) {
         const a = document.createElement('a');
         a.id = id; a.href = href; a.target = '_blank'; a.textContent = id;
         a.style.display = 'block';
         document.body.prepend(a);
       }`,
    );
    await sessao.clicar(await sessao.buscar('#arquivo'));
    await sessao.clicar(await sessao.buscar('#site'));
    // The clicks are handled in order, so once the second arrived the first has had its chance.
    await esperar('navegador chamado', () => existsSync(registro) && readFileSync(registro, 'utf8').includes('\n'));
    expect(readFileSync(registro, 'utf8')).toBe('https://ostrevin.com.br/ajuda\n');
    expect(await sessao.url()).toBe('kelvora://app/index.html');
    expect(await sessao.comando('GET', '/window/handles')).toHaveLength(1);
  });

  test('a janela não sai da origem do programa', async () => {
    const { sessao } = await comPaginaDeTeste();
    await sessao.executar(`window.marca = 1; location.href = 'https://example.com/';`);
    await sessao.executar(`location.hash = '#depois';`);
    await esperar('hash aplicado na mesma página', async () => (await sessao.url()) === 'kelvora://app/index.html#depois');
    expect(await sessao.executar('return window.marca')).toBe(1);
  });

  test('o armazenamento local sobrevive a um reinício', async () => {
    const perfil = novoPerfil();
    const pagina = paginaDeTeste(perfil);
    const primeira = await abrir(perfil, ['--test-page', pagina]);
    await primeira.executar(`localStorage.setItem('ostrevin:teste', 'guardado');`);
    await primeira.fechar();
    sessoes = [];
    const segunda = await abrir(perfil, ['--test-page', pagina]);
    expect(await segunda.executar(`return localStorage.getItem('ostrevin:teste');`)).toBe('guardado');
  });
});
