import type { Page } from '@playwright/test';
import { contaComLoja, entrar, expect, simularHost, test } from './apoio';

async function entrarComLoja(page: Page, request: Parameters<typeof contaComLoja>[0]) {
  await entrar(page, await contaComLoja(request, 'Loja do Atalho'));
  await expect(page).toHaveURL(/#\/painel$/);
  await expect(page.getByRole('banner').getByText('Loja do Atalho')).toBeVisible();
}

/** Counts the window events the shell dispatches, and leaves a mark that a reload would wipe. */
async function contarEventos(page: Page) {
  await page.evaluate(() => {
    const w = window as unknown as Record<string, unknown>;
    w['__marca'] = true;
    const contagem: Record<string, number> = {};
    w['__eventos'] = contagem;
    for (const nome of ['kelvora:atualizar', 'kelvora:buscar', 'kelvora:imprimir', 'beforeprint']) {
      window.addEventListener(nome, () => (contagem[nome] = (contagem[nome] ?? 0) + 1));
    }
  });
}
const eventos = (page: Page) =>
  page.evaluate(() => ({ ...((window as unknown as Record<string, unknown>)['__eventos'] as Record<string, number>) }));
const marcaViva = (page: Page) => page.evaluate(() => (window as unknown as Record<string, unknown>)['__marca'] === true);

test('function keys navigate, adding history entries, and F5 asks for a reload of data', async ({ page, request }) => {
  await entrarComLoja(page, request);
  await contarEventos(page);
  for (const [tecla, rota] of [
    ['F2', /#\/os\/nova$/],
    ['F9', /#\/financeiro$/],
    ['F4', /#\/painel$/],
    ['F3', /#\/ordens$/],
  ] as const) {
    await page.keyboard.press(tecla);
    await expect(page).toHaveURL(rota);
  }
  await expect.poll(() => eventos(page)).toMatchObject({ 'kelvora:buscar': 1 });
  await page.keyboard.press('F5');
  await expect.poll(() => eventos(page)).toMatchObject({ 'kelvora:atualizar': 1 });
  expect(await marcaViva(page)).toBe(true);
  await page.goBack();
  await expect(page).toHaveURL(/#\/painel$/);
  await page.goBack();
  await expect(page).toHaveURL(/#\/financeiro$/);
});

test('Ctrl+P outside the order page prints nothing', async ({ page, request }) => {
  await entrarComLoja(page, request);
  await contarEventos(page);
  await page.keyboard.press('Control+p');
  await expect.poll(() => eventos(page)).toMatchObject({ 'kelvora:imprimir': 1 });
  // Give a print dialog every chance to have started; none may.
  await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => setTimeout(r, 300))));
  expect((await eventos(page))['beforeprint']).toBeUndefined();
  expect(await marcaViva(page)).toBe(true);
});

test('F2 does nothing while a dialog is open', async ({ page, request }) => {
  await entrarComLoja(page, request);
  await page.evaluate(() => {
    const d = document.createElement('dialog');
    d.textContent = 'um diálogo';
    document.body.append(d);
    d.showModal();
  });
  await page.keyboard.press('F2');
  await page.keyboard.press('F9');
  await expect(page.getByText('um diálogo')).toBeVisible();
  await expect(page).toHaveURL(/#\/painel$/);
  await page.keyboard.press('Escape');
  await expect(page.getByText('um diálogo')).toBeHidden();
  await page.keyboard.press('F2');
  await expect(page).toHaveURL(/#\/os\/nova$/);
});

test('the offline banner follows the connection, signed in or not', async ({ page, context, request }) => {
  const texto = 'Sem conexão — o que você digitar agora não vai para o servidor até a rede voltar';
  await page.goto('/#/entrar');
  await context.setOffline(true);
  await expect(page.getByText(texto)).toBeVisible();
  await context.setOffline(false);
  await expect(page.getByText(texto)).toBeHidden();

  await entrarComLoja(page, request);
  await context.setOffline(true);
  await expect(page.getByText(texto)).toBeVisible();
  await context.setOffline(false);
  await expect(page.getByText(texto)).toBeHidden();
});

test('on a narrow window the sidebar opens over the content and closes on navigation or backdrop', async ({ page, request }) => {
  await page.setViewportSize({ width: 800, height: 700 });
  await entrarComLoja(page, request);
  const clientes = page.getByRole('link', { name: 'Clientes' });
  await expect(clientes).toBeHidden();
  await page.getByRole('button', { name: 'Abrir o menu' }).click();
  await expect(clientes).toBeVisible();
  await clientes.click();
  await expect(page).toHaveURL(/#\/clientes$/);
  await expect(clientes).toBeHidden();

  await page.getByRole('button', { name: 'Abrir o menu' }).click();
  await page.locator('[data-teste="fundo-menu"]').click({ position: { x: 300, y: 300 } });
  await expect(clientes).toBeHidden();

  await page.setViewportSize({ width: 1280, height: 800 });
  await expect(clientes).toBeVisible();
  await expect(page.getByRole('button', { name: 'Abrir o menu' })).toBeHidden();
});

test('the sidebar highlights the current screen and shows the version', async ({ page, request }) => {
  await entrarComLoja(page, request);
  await page.getByRole('link', { name: 'Caixa do dia' }).click();
  await expect(page).toHaveURL(/#\/vendas$/);
  await expect(page.getByRole('link', { name: 'Caixa do dia' })).toHaveAttribute('aria-current', 'page');
  await expect(page.getByText('Versão 0.1.0')).toBeVisible();
});

test('inside the host: the native menu navigates and the browser behaviours are suppressed', async ({ page, request }) => {
  await simularHost(page);
  await entrarComLoja(page, request);
  await contarEventos(page);
  const emitir = (id: unknown) =>
    page.evaluate((i) => ((window as unknown as Record<string, (e: string, p: unknown) => void>)['__emitir']!)('menu', i), id);

  await emitir('ordens');
  await expect(page).toHaveURL(/#\/ordens$/);
  await emitir('painel');
  await expect(page).toHaveURL(/#\/painel$/);
  await emitir('nova-os');
  await expect(page).toHaveURL(/#\/os\/nova$/);
  await emitir('financeiro');
  await expect(page).toHaveURL(/#\/financeiro$/);
  await emitir('desconhecido');
  await emitir('atualizar');
  await expect.poll(() => eventos(page)).toMatchObject({ 'kelvora:atualizar': 1 });
  await emitir('site');
  await expect
    .poll(() => page.evaluate(() => (window as unknown as Record<string, string[]>)['__abertos']))
    .toEqual(['https://ostrevin.com.br']);
  await expect(page).toHaveURL(/#\/financeiro$/);

  // F5 and Ctrl+R never reload inside the host.
  await page.keyboard.press('F5');
  await page.keyboard.press('Control+r');
  await expect.poll(() => eventos(page)).toMatchObject({ 'kelvora:atualizar': 2 });
  expect(await marcaViva(page)).toBe(true);

  const cancelado = (seletor: string, tipo: string) =>
    page.locator(seletor).first().evaluate((el, t) => {
      const e = t === 'contextmenu' ? new MouseEvent(t, { bubbles: true, cancelable: true }) : new DragEvent(t, { bubbles: true, cancelable: true });
      el.dispatchEvent(e);
      return e.defaultPrevented;
    }, tipo);
  expect(await cancelado('header p', 'contextmenu')).toBe(true);
  expect(await cancelado('nav img', 'dragstart')).toBe(true);
  await page.evaluate(() => {
    const i = document.createElement('input');
    i.id = 'campo-teste';
    document.body.append(i);
  });
  expect(await cancelado('#campo-teste', 'contextmenu')).toBe(false);

  // After signing out the function keys and the menu stop acting.
  await page.getByRole('button', { name: 'Sair' }).click();
  await expect(page).toHaveURL(/#\/entrar$/);
  await emitir('painel');
  await page.keyboard.press('F2');
  await expect(page).toHaveURL(/#\/entrar$/);
});

test.describe('without the backend', () => {
  test.use({ semBackend: true });

test('external links: a new tab without opener outside the host, the host opener inside', async ({ page }) => {
  await page.addInitScript(() => {
    const w = window as unknown as Record<string, unknown>;
    w['__janelas'] = [];
    window.open = (...args: unknown[]) => {
      (w['__janelas'] as unknown[]).push(args);
      return null;
    };
  });
  await page.goto('/#/entrar');
  await page.getByRole('link', { name: 'ostrevin.com.br' }).click();
  expect(await page.evaluate(() => (window as unknown as Record<string, unknown>)['__janelas'])).toEqual([
    ['https://ostrevin.com.br', '_blank', 'noopener,noreferrer'],
  ]);
  await expect(page).toHaveURL(/#\/entrar$/);

  // Outside the host nothing is suppressed: the context menu is the browser's.
  const cancelado = await page.getByText('Entrar', { exact: true }).first().evaluate((el) => {
    const e = new MouseEvent('contextmenu', { bubbles: true, cancelable: true });
    el.dispatchEvent(e);
    return e.defaultPrevented;
  });
  expect(cancelado).toBe(false);
});

test('inside the host the maker site opens through the host', async ({ page }) => {
  await simularHost(page);
  await page.goto('/#/entrar');
  await page.getByRole('link', { name: 'ostrevin.com.br' }).click();
  await expect
    .poll(() => page.evaluate(() => (window as unknown as Record<string, string[]>)['__abertos']))
    .toEqual(['https://ostrevin.com.br']);
  await expect(page).toHaveURL(/#\/entrar$/);
});
});

test('the account frame tells whether the server answers', async ({ page }) => {
  await page.goto('/#/entrar');
  await expect(page.getByText('Servidor conectado')).toBeVisible();
  await page.route('**/auth/v1/health', (rota) => rota.abort('connectionrefused'));
  await page.goto('/#/cadastro');
  await page.reload();
  await expect(page.getByText('Sem conexão com o servidor')).toBeVisible();
});
