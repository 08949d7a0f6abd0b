import { expect, test, type Page } from '@playwright/test';
import { criarOrdem, entrar, novaLoja, sql, type Loja } from '../../e2e/loja';

async function cliente(loja: Loja, nome: string, telefone: string, extra: Record<string, string> = {}): Promise<string> {
  const { data, error } = await loja.api
    .from('clientes')
    .insert({ tenant_id: loja.tenantId, nome, telefone, ...extra })
    .select('id')
    .single();
  if (error) throw new Error(error.message);
  return (data as { id: string }).id;
}

const contagem = (page: Page) => page.getByTestId('contagem-clientes');
const linhas = (page: Page) => page.getByRole('row').filter({ has: page.getByRole('cell') });

test('search by accent-blind name, phone digits and CPF; filters with counts and open-order badges', async ({ page }) => {
  const loja = await novaLoja();
  await cliente(loja, 'José Araújo', '11911112222', { cpf: '52998224725' });
  await cliente(loja, 'Maria Souza', '21933334444');
  const carla = await criarOrdem(loja, { nome: 'Carla Dias', marca: 'Apple', modelo: 'iPhone 11' });
  const outra = await criarOrdem(loja, { nome: 'Outra Pessoa' });
  // Both open orders belong to Carla; the other customer keeps none.
  sql(`update ordens set cliente_id = (select cliente_id from ordens where id = :'a') where id = :'b'`, { a: carla.id, b: outra.id });
  const velho = await criarOrdem(loja, { nome: 'Velho Cliente' });
  // Delivered first (which stamps the delivery now), then moved into the past.
  sql(
    `update ordens set status = 'entregue' where id = :'id';
     update ordens set data_entrada = now() - interval '8 months', data_entrega = now() - interval '8 months' where id = :'id'`,
    { id: velho.id },
  );

  await entrar(page, loja, '/clientes');
  await expect(page.getByRole('heading', { name: 'Clientes' })).toBeVisible();
  await expect(contagem(page)).toHaveText('5 clientes');
  const busca = page.getByRole('searchbox', { name: 'Buscar clientes' });

  for (const termo of ['jose ARAUJO', '1111', '52998']) {
    await busca.fill(termo);
    await expect(contagem(page)).toHaveText('1 cliente');
    await expect(linhas(page)).toHaveCount(1);
    await expect(linhas(page).first()).toContainText('José Araújo');
    await expect(linhas(page).first()).toContainText('(11) 91111-2222');
    // Everyone again before the next term: its one row must come from its own (delayed) search.
    await page.getByRole('button', { name: 'Limpar busca' }).click();
    await expect(contagem(page)).toHaveText('5 clientes');
  }

  await page.getByRole('button', { name: 'Com ordem aberta' }).click();
  await expect(page.getByRole('button', { name: 'Com ordem aberta' })).toHaveAttribute('aria-pressed', 'true');
  await expect(contagem(page)).toHaveText('1 cliente');
  await expect(linhas(page).first()).toContainText('Carla Dias');
  await expect(linhas(page).first()).toContainText('2 abertas');
  await expect(linhas(page).first()).toContainText('Apple iPhone 11');

  await page.getByRole('button', { name: 'Sem retorno há 6 meses' }).click();
  await expect(contagem(page)).toHaveText('1 cliente');
  await expect(linhas(page).first()).toContainText('Velho Cliente');
  await expect(linhas(page).first()).not.toContainText('aberta');

  await busca.fill('ninguém assim');
  await expect(page.getByText('Nenhum cliente com esse filtro.')).toBeVisible();
  await expect(page.getByText(/também é criado direto na Nova OS/)).toHaveCount(0);
});

test('an empty store says so with the intake hint', async ({ page }) => {
  const loja = await novaLoja();
  await entrar(page, loja, '/clientes');
  await expect(page.getByText('Nenhum cliente cadastrado ainda.')).toBeVisible();
  await expect(page.getByText(/também é criado direto na Nova OS/)).toBeVisible();
  await expect(contagem(page)).toHaveText('0 clientes');
});

test('create and edit in the dialog: short name, 9 digits, a phone already in the store, nulls for empties', async ({ page }) => {
  const loja = await novaLoja();
  await cliente(loja, 'Dono do Número', '11977776666');
  await entrar(page, loja, '/clientes');
  await expect(contagem(page)).toHaveText('1 cliente');

  await page.getByRole('button', { name: 'Novo cliente' }).click();
  const dialogo = page.getByRole('dialog', { name: 'Novo cliente' });
  await expect(dialogo.getByLabel('Nome')).toBeFocused();
  await dialogo.getByLabel('Nome').fill(' A ');
  await dialogo.getByRole('button', { name: 'Salvar' }).click();
  await expect(dialogo.getByText('Informe o nome do cliente')).toBeVisible();

  await dialogo.getByLabel('Nome').fill('Ana Lima');
  await dialogo.getByLabel('Telefone').fill('119777766');
  await dialogo.getByRole('button', { name: 'Salvar' }).click();
  await expect(dialogo.getByText('Telefone incompleto')).toBeVisible();

  // The mask keeps 11 digits; a phone the store holds is refused and what was typed stays.
  await dialogo.getByLabel('Telefone').fill('1197777666699');
  await expect(dialogo.getByLabel('Telefone')).toHaveValue('(11) 97777-6666');
  await dialogo.getByLabel('CPF').fill('123');
  await dialogo.getByRole('button', { name: 'Salvar' }).click();
  await expect(dialogo.getByRole('alert')).toHaveText('Já existe cliente com esse telefone');
  await expect(dialogo.getByLabel('Nome')).toHaveValue('Ana Lima');

  await dialogo.getByLabel('Telefone').fill('1133334444');
  await dialogo.getByRole('button', { name: 'Salvar' }).click();
  await expect(dialogo).toBeHidden();
  await expect(contagem(page)).toHaveText('2 clientes');
  expect(sql(`select concat_ws('|', telefone, cpf, coalesce(endereco, 'null'), coalesce(observacao, 'null'))
              from clientes where tenant_id = :'t' and nome = 'Ana Lima'`, { t: loja.tenantId })).toBe('1133334444|123|null|null');

  await page.getByRole('button', { name: 'Editar Ana Lima' }).click();
  const edicao = page.getByRole('dialog', { name: 'Editar cliente' });
  await expect(edicao.getByLabel('Telefone')).toHaveValue('(11) 3333-4444');
  await expect(edicao.getByLabel('CPF')).toHaveValue('123');
  await edicao.getByLabel('Endereço').fill('  Rua das Flores, 10 ');
  await edicao.getByLabel('Observação').fill('Prefere WhatsApp');
  await edicao.getByRole('button', { name: 'Salvar' }).click();
  await expect(edicao).toBeHidden();
  await expect
    .poll(() => sql(`select concat_ws('|', endereco, observacao) from clientes where tenant_id = :'t' and nome = 'Ana Lima'`, { t: loja.tenantId }))
    .toBe('Rua das Flores, 10|Prefere WhatsApp');
});

test('WhatsApp links in both layouts; an imported 55 number is kept through a name edit', async ({ page }) => {
  const loja = await novaLoja();
  await cliente(loja, 'Ana Lima', '11988887777');
  const importado = await cliente(loja, 'Bia Rocha', '5511977776666');
  await entrar(page, loja, '/clientes');

  await expect(page.getByRole('link', { name: 'Chamar Ana Lima no WhatsApp' })).toHaveAttribute(
    'href',
    'https://wa.me/5511988887777?text=Ol%C3%A1%2C%20Ana!',
  );
  await expect(page.getByRole('link', { name: 'Chamar Bia Rocha no WhatsApp' })).toHaveAttribute(
    'href',
    'https://wa.me/5511977776666?text=Ol%C3%A1%2C%20Bia!',
  );

  await page.getByRole('button', { name: 'Editar Bia Rocha' }).click();
  const dialogo = page.getByRole('dialog', { name: 'Editar cliente' });
  await expect(dialogo.getByLabel('Telefone')).toHaveValue('5511977776666');
  await dialogo.getByLabel('Nome').fill('Beatriz Rocha');
  await dialogo.getByRole('button', { name: 'Salvar' }).click();
  await expect(dialogo).toBeHidden();
  await expect(page.getByRole('cell', { name: 'Beatriz Rocha', exact: true })).toBeVisible();
  expect(sql(`select telefone from clientes where id = :'id'`, { id: importado })).toBe('5511977776666');

  await page.setViewportSize({ width: 800, height: 900 });
  const cartao = page.getByRole('listitem').filter({ hasText: 'Ana Lima' });
  await expect(cartao.getByRole('link', { name: 'Chamar Ana Lima no WhatsApp' })).toHaveText('WhatsApp');
  await expect(cartao).toContainText('0 OS');
  await cartao.getByRole('button', { name: 'Editar Ana Lima' }).click();
  await expect(page.getByRole('dialog', { name: 'Editar cliente' })).toBeVisible();
});
