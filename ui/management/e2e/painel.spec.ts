import { expect, test, type Page } from '@playwright/test';
import { simularHost } from '../../e2e/apoio';
import { novaLoja, sql } from '../../e2e/loja';
import { abrir, criarItem, ordemParada, vender } from './dados';

const figura = (page: Page, rotulo: string) => page.getByLabel(rotulo, { exact: true });
const painel = (page: Page, titulo: string) => page.getByRole('region', { name: titulo });

test('dashboard: bench figures, late orders, who to call with which message, low stock and the day counter', async ({ page }) => {
  const loja = await novaLoja();
  const pronto = await ordemParada(loja, 'pronto', 3, { nome: 'Ana Pronta', telefone: '11988887777', modelo: 'Galaxy A54', orcamento: 200 });
  const parado = await ordemParada(loja, 'pronto', 200, { nome: 'Bia Parada', telefone: '11977776666' });
  await ordemParada(loja, 'pronto', 1, { nome: 'Caio Recente' });
  const curto = await ordemParada(loja, 'pronto', 5, { nome: 'Davi Curto' });
  // Without a customer there is no one to write to.
  sql(`update public.ordens set cliente_id = null where id = :'id'`, { id: curto.id });
  const orcamento = await ordemParada(loja, 'orcamento', 30, { nome: 'Eva Orçamento', orcamento: 80 });
  const atrasada = await ordemParada(loja, 'em_reparo', 1, { nome: 'Fábio Atrasado', orcamento: 100 });
  sql(`update public.ordens set data_previsao = now() - interval '2 days' where id = :'id'`, { id: atrasada.id });
  await criarItem(loja, { nome: 'Tela zerada', estoque: 0, minimo: 0, tipo: 'peca' });
  await criarItem(loja, { nome: 'Bateria', estoque: 1, minimo: 3, tipo: 'peca' });
  const capa = await criarItem(loja, { nome: 'Capa', estoque: 50 });
  await vender(loja, capa, 25);

  await simularHost(page);
  await abrir(page, loja, '/painel', 'Painel');
  const bancada = page.getByRole('region', { name: 'Bancada' });
  await expect(bancada.getByLabel('No quadro')).toHaveText('6');
  await expect(bancada.getByLabel('Atrasadas')).toHaveText('1');
  await expect(bancada.getByLabel('Prontas para entrega')).toHaveText('4');
  await expect(bancada.getByLabel('Em serviço')).toHaveText('R$ 300,00'); // the ready 200 and the late 100; the quote is not approved
  await expect(painel(page, 'Atrasadas')).toContainText(`#${atrasada.numero} Fábio Atrasado`);

  const avisar = painel(page, 'Avisar o cliente');
  await expect(avisar.getByText(/^#\d+ · /)).toHaveText([
    `#${parado.numero} · Bia Parada`,
    `#${orcamento.numero} · Eva Orçamento`,
    `#${curto.numero} · —`,
    `#${pronto.numero} · Ana Pronta`,
  ]);
  await expect(avisar).toContainText('Parado na prateleira');
  await expect(avisar).toContainText('Orçamento aguardando');
  await expect(avisar.getByText('Sem telefone')).toHaveCount(1);
  await avisar.getByRole('link', { name: 'Avisar' }).first().click();
  await avisar.getByRole('link', { name: 'Avisar' }).last().click();
  const abertos = await page.evaluate(() => (window as unknown as Record<string, string[]>)['__abertos']!.map(decodeURIComponent));
  expect(abertos[0]).toContain('está pronto e aguardando retirada');
  expect(abertos[1]).toContain('Galaxy A54 da ordem');
  expect(abertos[1]).toContain('está pronto para retirada');

  await expect(painel(page, 'Estoque baixo').getByText(/ \/ mín\. /)).toHaveText(['0 / mín. 0', '1 / mín. 3']);

  await expect(figura(page, 'Vendas de hoje')).toHaveText('1 venda');
  await expect(figura(page, 'Entrou hoje')).toHaveText('R$ 25,00');
  // A sale made elsewhere shows on "Atualizar dados" (F5 in the host), not by itself.
  await vender(loja, capa, 40, { pago: false, forma: null });
  await page.keyboard.press('F5');
  await expect(figura(page, 'Vendas de hoje')).toHaveText('2 vendas');
  await expect(figura(page, 'Fiado hoje')).toHaveText('R$ 40,00');
});

test('dashboard: a block that fails to load says so instead of showing an all-clear', async ({ page }) => {
  const loja = await novaLoja();
  await page.route(/\/rest\/v1\/(vendas|pecas)\b/, (r) => r.abort());
  await page.route(/\/rest\/v1\/ordens\?.*ultimo/, (r) => r.abort());
  await abrir(page, loja, '/painel', 'Painel');
  await expect(painel(page, 'Avisar o cliente')).toContainText('Não deu para carregar.');
  await expect(painel(page, 'Estoque baixo')).toContainText('Não deu para carregar.');
  await expect(figura(page, 'Vendas de hoje')).toHaveText('— vendas');
  await expect(figura(page, 'Entrou hoje')).toHaveText('—');
  await expect(page.getByText('Ninguém esperando contato.')).toHaveCount(0);
  await expect(page.getByText('Nenhuma peça abaixo do mínimo.')).toHaveCount(0);
});
